/*
 * Chooses what a creature does next: go to the closest player of another team, or wait when there
 * is none. Each choice puts a fresh action into one of two nodes. Whichever way the action ends,
 * the node's selector calls the same choice again, so the loop goes on until the behaviour is
 * stopped.
 */
#include "ai/mobs/MobSimpleBehaviourModel.h"

#include <limits>
#include <optional>

#include <glm/glm.hpp>

#include "ai/BotActions.h"
#include "ai/mobs/MobArena.h"
#include "heroes/HeroGlobalDataComponent.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"

namespace Quornix::AI {

void MobSimpleBehaviourModel::Awake() {
    // The base sets itself up before the nodes are wired.
    BotBehaviourModel::Awake();
    if (!_myAgent) _myAgent.Reset(GetComponent<Engine::NavMeshAgent>());
    _goToTargetNode.debugName = "GoToTarget";
    _waitNode.debugName = "Wait";
    // Continue, success and failure all lead to a new choice, so a lost target or a blocked path
    // needs no branch of its own.
    for (BehaviourNode* node : {&_goToTargetNode, &_waitNode})
        node->continueSelector = node->sucessSelector =
            node->failSelector = [this] { TryFindAndSetTarget(); };
}

void MobSimpleBehaviourModel::StartBehaviour() {
    TryFindAndSetTarget();
}

void MobSimpleBehaviourModel::TryFindAndSetTarget() {
    if (Engine::Transform* target = FindClosestTargetPlayer()) {
        auto action = FreshAction<ActionGoToTarget>();
        // The action gets two units less than the attack range: a range of 5 passes 3.
        action->SetStateSettings(target, _attackRange - 2, _myAgent.Get(), GO_TO_TARGET_IMPLEMENTATION_TIME,
                                 1);
        Enter(_goToTargetNode, std::move(action));
        return;
    }
    auto action = FreshAction<ActionWait>();
    action->SetStateSettings(_myTransform.Get(), WAIT_IMPLEMENTATION_TIME);
    Enter(_waitNode, std::move(action));
}

Engine::Transform* MobSimpleBehaviourModel::FindFirstTargetPlayerInRadius(float, bool,
                                                                          std::optional<Engine::Vector3>) {
    Engine::Log::Error("[Mob] FindFirstTargetPlayerInRadius is not implemented for creatures");
    return nullptr;
}

Engine::Transform* MobSimpleBehaviourModel::FindClosestTargetPlayer() {
    MobArena* arena = MobArena::Current();
    if (!arena) return nullptr;
    const Engine::Vector3 at = transform()->Position();
    Engine::Transform* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    // Distance first: the teams are looked up only for a player who would be the nearest so far.
    std::optional<Heroes::Team> team;
    for (const auto& [id, entry] : arena->GetPlayersAndRescued()) {
        Engine::Transform* target = entry.Get();
        if (!target) continue;
        const float distance = glm::length(target->Position() - at);
        // Written as a negation so that a distance that is not a number is skipped too. On a tie
        // the earlier entry stays.
        if (!(distance < bestDistance)) continue;
        if (!team) {
            const auto* own = GetComponent<Heroes::HeroGlobalDataComponent>();
            // A creature without team data counts as Team::Mob.
            team = own ? own->Team() : Heroes::Team::Mob;
        }
        const auto* identity = target->GetComponent<Heroes::HeroGlobalDataComponent>();
        // A target without team data is taken as an enemy.
        if (identity && identity->Team() == *team) continue;
        bestDistance = distance;
        best = target;
    }
    return best;
}

}  // namespace Quornix::AI
