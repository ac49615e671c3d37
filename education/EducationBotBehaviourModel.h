#pragma once
#include <optional>

#include "ai/BotBehaviourModel.h"

namespace Quornix::Education {

// The tutorial bots' brain: walk at the tutorial's player wherever it is, then hold near it and fight;
// wait and look again while there is no player hero.
class EducationBotBehaviourModel : public AI::BotBehaviourModel {
public:
    static constexpr float GO_TO_POINT_IMPLEMENTATION_TIME = 1;
    static constexpr float DESTROY_TARGET_IMPLEMENTATION_TIME = 1;
    static constexpr float WAIT_IMPLEMENTATION_TIME = 2;

    void SetData(float attackRange) { _attackRange = attackRange; }
    void StartBehaviour() override;
    // Not a question this brain answers: it logs the error and finds nobody.
    Engine::Transform* FindFirstTargetPlayerInRadius(float radius, bool aroundMe,
                                                     std::optional<Engine::Vector3> aroundPoint) override;
    // Always the tutorial's player hero, at any distance.
    Engine::Transform* FindClosestTargetPlayer() override;
    Engine::Transform* CurrentTarget() const { return _currentTarget.Get(); }

protected:
    void Awake() override;

private:
    void TryFindAndSetTarget();
    void DestroyTarget();

    BehaviourNode _goToPointNode, _destroyTargetNode, _waitNode;
    Engine::Ref<Engine::Transform> _currentTarget;
};

}  // namespace Quornix::Education
