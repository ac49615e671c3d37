#pragma once
#include "ai/BotBehaviourModel.h"
#include "platform/engine/core/Object.h"

namespace Quornix::AI {

// A creature's brain, on the master: walk to the closest enemy, choosing again at least once a second,
// or wait 3 s and look again when there is none.
class MobSimpleBehaviourModel : public BotBehaviourModel {
public:
    static constexpr float WAIT_IMPLEMENTATION_TIME = 3.0f;
    static constexpr float GO_TO_TARGET_IMPLEMENTATION_TIME = 1.0f;

    void StartBehaviour() override;
    Engine::Transform* FindFirstTargetPlayerInRadius(float radius, bool aroundMe,
                                                     std::optional<Engine::Vector3> aroundPoint) override;
    Engine::Transform* FindClosestTargetPlayer() override;
    void SetAttackRange(float range) { _attackRange = range; }
    bool IsWaiting() const { return _currentNode == &_waitNode; }
    bool IsGoing() const { return _currentNode == &_goToTargetNode; }

protected:
    void Awake() override;

private:
    void TryFindAndSetTarget();
    BehaviourNode _goToTargetNode, _waitNode;
    Engine::Ref<Engine::GameObject> _currentTarget;
};

}  // namespace Quornix::AI
