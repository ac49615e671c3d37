#pragma once
#include <functional>
#include <list>
#include <memory>

#include "ai/BotActions.h"
#include "ai/BotBehaviourModel.h"
#include "ai/BotTeamRecord.h"
#include "heroes/PlayerInBattle.h"

namespace Quornix::AI {

class EscortBot;

// The common base of the escort brains: the bot's record, its ulta and the target searches over the
// running battle's players-in-battle list.
class BotEscortBehaviourModel : public BotBehaviourModel {
public:
    // Where this client's brains find the escorted payload; none outside an escort round or once it is gone.
    using PayloadFinder = std::function<Engine::Transform*()>;
    static void SetPayloadFinder(PayloadFinder finder);
    static Engine::Transform* FindPayload();

    virtual void SetData(std::shared_ptr<EscortBot> botData, Engine::NavMeshAgent* navMeshAgent,
                         BotUlta* ulta);
    // Stops, then removes the brain from the hero (once the frame is over).
    void StopBehaviour() override;

    // The first enemy within the radius of the bot (aroundMe) or of the point, in list order.
    Engine::Transform* FindFirstTargetPlayerInRadius(float radius, bool aroundMe,
                                                     std::optional<Engine::Vector3> aroundPoint) override;
    // The closest enemy the bot can walk to, under 100 units away.
    Engine::Transform* FindClosestTargetPlayer() override;
    bool UltaIsReady() const { return ultaController && ultaController->IsCanUsed(); }
    // Only a complete path counts: a partial one ends short of the position.
    bool IsCanReach(const Engine::Vector3& position) const;
    const std::shared_ptr<EscortBot>& BotData() const { return _botData; }
    // The enemy being fought.
    Engine::Transform* CurrentTarget() const { return _currentTarget.Get(); }

protected:
    static std::list<Heroes::PlayerInBattle>* GetPlayersInBattle();
    // An entry the searches may consider: an enemy whose hero is still there.
    bool IsLiveEnemy(const Heroes::PlayerInBattle& entry) const;

    std::shared_ptr<EscortBot> _botData;
    BotUlta* ultaController = nullptr;
    Engine::Ref<Engine::Transform> _currentTarget;

private:
    bool removing = false;
};

// Hunts the closest reachable enemy, closes in, holds a spot near it, and uses the ulta when charged.
class BotBehaviourAttackModel : public BotEscortBehaviourModel {
public:
    static constexpr float GO_TO_TARGET_IMPLEMENTATION_TIME = 1.0f;
    static constexpr float DESTROY_TARGET_IMPLEMENTATION_TIME = 1.0f;
    static constexpr float WAIT_IMPLEMENTATION_TIME = 1.5f;

    void StartBehaviour() override;
    // Keeps where the target stood, to walk there should it vanish.
    void SetCurrentTarget(Engine::Transform* target);

protected:
    void Awake() override;

private:
    void TryFindAndSetTarget();
    void DestroyTarget();
    void LookAroundForEqualsTarget();
    void GoTowards(const Engine::Vector3& point);

    BehaviourNode _goToPointNode, _destroyTargetNode, _waitNode, _ultaNode;
    Engine::Vector3 _lastTargetPosition{0};
};

// Patrols around the payload and fights enemies that come near it.
class BotBehaviourDefenderModel : public BotEscortBehaviourModel {
public:
    static constexpr float GO_TO_TARGET_IMPLEMENTATION_TIME = 1;
    static constexpr float DESTROY_TARGET_IMPLEMENTATION_TIME = 3;
    static constexpr float DEFEND_OBJECT_RADIUS = 7;

    void StartBehaviour() override;
    // The payload; none (and the brain stopped) once it no longer exists.
    Engine::Transform* ObjectForDefend();
    // A patrol spot around the payload, on the navigation mesh.
    Engine::Vector3 PatrolPoint(const Engine::Vector3& centre) const;

protected:
    void Awake() override;

private:
    void PatrolAroundDefendObject();
    void FindTargetAroundDefendObject();
    void CheckForDistanceFromDefendObject();
    void GoTo(const Engine::Vector3& point);
    void Fight();

    BehaviourNode goToPointNode, destroyTargetNode;
    Engine::Ref<Engine::Transform> _objectForDefend;
};

}  // namespace Quornix::AI
