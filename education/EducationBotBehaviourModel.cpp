/*
 * Runs a three-node loop of walking, fighting and waiting, in which each node's callbacks choose
 * the next node. Awake wires the callbacks, StartBehaviour makes the first choice, and from then
 * on the two private methods build a fresh action and enter its node. The current target is the
 * state they share. The attack range should be set before the behaviour starts, since distances
 * are worked out on entering a node.
 */
#include "education/EducationBotBehaviourModel.h"

#include <memory>

#include "ai/BotActions.h"
#include "education/EscortEducationController.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"

namespace Quornix::Education {

void EducationBotBehaviourModel::Awake() {
    BotBehaviourModel::Awake();
    _myAgent.Reset(GetComponent<Engine::NavMeshAgent>());
    // Only the first callback of the walk leads to the fight; the other two search for the target
    // again.
    _goToPointNode = {"Go to Point", nullptr, [this] { DestroyTarget(); }, [this] { TryFindAndSetTarget(); },
                      [this] { TryFindAndSetTarget(); }};
    _destroyTargetNode = {"Destroy Target", nullptr, [this] { DestroyTarget(); }, [this] { DestroyTarget(); },
                          [this] { DestroyTarget(); }};
    // However a wait ends, the search is repeated, so a bot without a target keeps polling.
    _waitNode = {"Wait", nullptr, [this] { TryFindAndSetTarget(); }, [this] { TryFindAndSetTarget(); },
                 [this] { TryFindAndSetTarget(); }};
}

void EducationBotBehaviourModel::StartBehaviour() {
    TryFindAndSetTarget();
}

Engine::Transform* EducationBotBehaviourModel::FindFirstTargetPlayerInRadius(float, bool,
                                                                             std::optional<Engine::Vector3>) {
    Engine::Log::Error("[Education] the tutorial bot does not search targets in a radius");
    return nullptr;
}

Engine::Transform* EducationBotBehaviourModel::FindClosestTargetPlayer() {
    EscortEducationController* education = EscortEducationController::EducationInstance();
    return education ? education->GetPlayer() : nullptr;
}

void EducationBotBehaviourModel::TryFindAndSetTarget() {
    _currentTarget.Reset(FindClosestTargetPlayer());
    if (Engine::Transform* target = _currentTarget.Get()) {
        auto action = std::make_shared<AI::ActionGoToPoint>();
        // The walk gets the target's position as it is now, and a later search supplies a newer
        // one. With a range of 10 it receives 8, while the fight receives 9.
        action->SetStateSettings(target->Position(), _attackRange - 2, _myAgent.Get(),
                                 GO_TO_POINT_IMPLEMENTATION_TIME);
        Enter(_goToPointNode, std::move(action));
        return;
    }
    auto action = std::make_shared<AI::ActionWait>();
    action->SetStateSettings(_myTransform.Get(), WAIT_IMPLEMENTATION_TIME);
    Enter(_waitNode, std::move(action));
}

void EducationBotBehaviourModel::DestroyTarget() {
    Engine::Transform* target = _currentTarget.Get();
    // The reference can still be set while its object is being destroyed, so both cases go back to
    // the search instead of starting a fight.
    if (!target || target->gameObject()->IsDestroying()) {
        TryFindAndSetTarget();
        return;
    }
    auto action = std::make_shared<AI::ActionDestroyTarget>();
    action->SetStateSettings(_myTransform.Get(), target, _attackRange - 1, _myAgent.Get(),
                             DESTROY_TARGET_IMPLEMENTATION_TIME);
    Enter(_destroyTargetNode, std::move(action));
}

}  // namespace Quornix::Education
