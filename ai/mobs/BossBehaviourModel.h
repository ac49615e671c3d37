#pragma once
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "ai/BotBehaviourModel.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Transform.h"

namespace Quornix::AI {

class BossCommon;

// The boss's mind, on the master: each decision weighs a melee attack at a near player, a charge at one
// in middle range and rockets at a far one (7 : 2 : 1) among the reloaded attacks and draws one; a melee
// blow or a charge may chain a charge at a random player or rockets at the farthest.
class BossBehaviourModel : public BotBehaviourModel {
public:
    static constexpr float WAIT_IMPLEMENTATION_TIME = 1.0f;
    static constexpr float GO_TO_TARGET_IMPLEMENTATION_TIME = 10.0f;
    static constexpr float STOPPING_DISTANCE = 3.2f;
    // An attack whose end never comes (a lost animation event) is given up after this long.
    static constexpr float ATTACK_TIME_LIMIT = 15.0f;

    Engine::Ref<BossCommon> _bossCommon;
    float _firstDistance = 10;
    float _secondDistance = 20;
    float _standartSpeed = 0.9f;
    float _speedUp = 1.2f;
    BehaviourNode moveToMeleeNode, meleeAttackNode, runningAttackNode, rocketAttackNode, waitNode;
    std::array<float, 3> _weights{7, 2, 1};
    std::vector<float> _currentWeights;
    std::vector<std::function<void(Engine::Transform*)>> _currentActions;
    std::vector<Engine::Ref<Engine::Transform>> _currentTargets;
    // The draws of a decision (r in [0, total]) and of the chain after an attack (v in [0, 1]); uniform
    // random unless replaced.
    std::function<float(float total)> drawChoice;
    std::function<float()> drawChain;

    void StartBehaviour() override;
    // The boss does not look for targets around a point.
    Engine::Transform* FindFirstTargetPlayerInRadius(float radius, bool aroundMe,
                                                     std::optional<Engine::Vector3> aroundPoint) override;
    Engine::Transform* FindClosestTargetPlayer() override;
    Engine::Transform* FindFarthestTargetPlayer();

    void DefinePossibleActions();
    void AddPossibleAction(float weight, std::function<void(Engine::Transform*)> action,
                           Engine::Transform* target);
    void TryChooseNextAction();
    void StartMoveToMelee(Engine::Transform* target);
    void StartMeleeAttack();
    void StartRunning(Engine::Transform* target);
    void StartRocketShoot(Engine::Transform* target);
    void StartWaiting(float duration);
    void RandomActionAfterMelee();

protected:
    void Awake() override;
    void Start() override;

private:
    // An attack that ran out of time: given up, and the boss decides again.
    void AttackTimedOut();
    std::vector<Engine::Transform*> Players() const;
    Engine::Transform* FindPlayer(bool farthest) const;
    float DistanceTo(const Engine::Transform* target) const;
};

}  // namespace Quornix::AI
