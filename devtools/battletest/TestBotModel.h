#pragma once
#include "ai/BotBehaviourModel.h"
#include "heroes/HeroGlobalData.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Routine.h"

namespace Quornix::Heroes {
class PlayerDamageHandler;
class PlayerLogicRoot;
}  // namespace Quornix::Heroes

namespace Quornix::DevTools {

// The base of the test bots' brains: the bot's hero parts, its health and speed set a second after it
// is made, and its death on demand. Its target is the first fighter of the other team in the battle.
class TestBotModel : public AI::BotBehaviourModel {
public:
    static constexpr float DataDelay = 1;
    static constexpr int KillWeaponId = 1000;

    Engine::Transform* FindFirstTargetPlayerInRadius(float, bool, std::optional<Engine::Vector3>) override {
        return nullptr;
    }
    // The first fighter of the other team; the bot's own transform when there is none.
    Engine::Transform* FindClosestTargetPlayer() override;

    // Waits a second, then gives the hero `hp` as maximal and current health and `speed` as speed factor.
    void SetData(float hp, float speed);
    Engine::Routine DataRoutine(float hp, float speed);
    // Kills the bot's hero with no attacker.
    void Kill();
    Heroes::Team BotTeam() const { return _teamData.team; }

protected:
    void Awake() override;
    // The first fighter of the other team, none when there is none.
    Engine::Transform* FirstEnemy() const;

    Engine::Ref<Engine::Transform> _currentTarget;
    Engine::Ref<Heroes::PlayerDamageHandler> _damageHandler;
    Engine::Ref<Heroes::PlayerLogicRoot> _movement;
    Heroes::HeroGlobalData _teamData;
};

// Stands and looks around while an enemy is in the battle; idle when there is none.
class TestBotStayBehaviourModel : public TestBotModel {
public:
    static constexpr float WAIT_IMPLEMENTATION_TIME = 5;

    void StartBehaviour() override;

protected:
    void Awake() override;

private:
    void JustWait();

    BehaviourNode _waitNode;
};

// Runs between its spawn point and the factory's centre point for as long as it lives.
class TestBotRunBehaviourModel : public TestBotModel {
public:
    static constexpr float GO_TO_TARGET_IMPLEMENTATION_TIME = 5;
    static constexpr float RUN_DISTANCE = 15;
    static constexpr float StopDistance = 1;

    void StartBehaviour() override;
    Engine::Vector3 CurrentTarget() const { return _currentTarget; }
    // A runner looks for nobody: both answer none with a logged error.
    Engine::Transform* FindFirstTargetPlayerInRadius(float, bool, std::optional<Engine::Vector3>) override;
    Engine::Transform* FindClosestTargetPlayer() override;

protected:
    void Awake() override;

private:
    void GoToPoint();
    void ChangeTarget();

    Engine::Vector3 _currentTarget{0};
    Engine::Vector3 _beginRunPoint{0};
    bool _runForward = true;
    BehaviourNode _goToFirstPointNode;
};

}  // namespace Quornix::DevTools
