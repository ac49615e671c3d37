/*
 * Decides what the boss does next and chains one action to another. A decision lists the reloaded
 * attacks that have a player in their distance band, draws one by weight and enters its behaviour
 * node with a fresh action. The selectors wired in Awake then carry control on: the approach leads
 * to the blow, a finished blow or charge to the chain draw, and other endings back to a new
 * decision. With nothing to do the boss waits and decides again, so the cycle keeps itself going.
 */
#include "ai/mobs/BossBehaviourModel.h"

#include <glm/glm.hpp>

#include "ai/BotActions.h"
#include "ai/mobs/BossActions.h"
#include "ai/mobs/BossCommon.h"
#include "ai/mobs/MobArena.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Random.h"

namespace Quornix::AI {

void BossBehaviourModel::Awake() {
    if (!_bossCommon) _bossCommon.Reset(GetComponent<BossCommon>());
    // Whatever way the approach ends, the blow follows: a player who was not reached in time still
    // makes the boss swing instead of standing idle.
    moveToMeleeNode.sucessSelector = [this] { StartMeleeAttack(); };
    moveToMeleeNode.continueSelector = [this] { StartMeleeAttack(); };
    moveToMeleeNode.failSelector = [this] { StartMeleeAttack(); };
    // The blow and the charge share their endings: success may chain another attack, running out
    // of time resets the attack first, and failure goes straight to a new decision. The rocket
    // node below differs in that its success does not chain.
    for (BehaviourNode* node : {&meleeAttackNode, &runningAttackNode}) {
        node->sucessSelector = [this] { RandomActionAfterMelee(); };
        node->continueSelector = [this] { AttackTimedOut(); };
        node->failSelector = [this] { TryChooseNextAction(); };
    }
    rocketAttackNode.sucessSelector = [this] { TryChooseNextAction(); };
    rocketAttackNode.continueSelector = [this] { AttackTimedOut(); };
    rocketAttackNode.failSelector = [this] { TryChooseNextAction(); };
    waitNode.sucessSelector = [this] { TryChooseNextAction(); };
    waitNode.continueSelector = [this] { TryChooseNextAction(); };
    waitNode.failSelector = [this] { TryChooseNextAction(); };
}

void BossBehaviourModel::Start() {
    _myAgent.Reset(GetComponent<Engine::NavMeshAgent>());
}

void BossBehaviourModel::StartBehaviour() {
    // The approach and the charge switch the agent on themselves.
    TryChooseNextAction();
}

Engine::Transform* BossBehaviourModel::FindFirstTargetPlayerInRadius(
    float /*radius*/, bool /*aroundMe*/, std::optional<Engine::Vector3> /*aroundPoint*/) {
    Engine::Log::Error("[Mob] the boss does not look for targets in a radius");
    return nullptr;
}

// Empty when there is no arena, which the callers treat the same as an arena without players.
std::vector<Engine::Transform*> BossBehaviourModel::Players() const {
    std::vector<Engine::Transform*> players;
    if (const MobArena* arena = MobArena::Current())
        for (Engine::Transform* player : arena->GetOnlyPlayers())
            if (player) players.push_back(player);
    return players;
}

float BossBehaviourModel::DistanceTo(const Engine::Transform* target) const {
    return glm::length(target->Position() - transform()->Position());
}

// The first player wins a tie: only a strictly nearer (or farther) one replaces the best so far.
Engine::Transform* BossBehaviourModel::FindPlayer(bool farthest) const {
    Engine::Transform* best = nullptr;
    float bestDistance = 0;
    for (Engine::Transform* player : Players()) {
        const float d = DistanceTo(player);
        // The first player is taken through !best, so the starting distance of 0 is not compared
        // with anything.
        if (!best || (farthest ? d > bestDistance : d < bestDistance)) {
            best = player;
            bestDistance = d;
        }
    }
    return best;
}

Engine::Transform* BossBehaviourModel::FindClosestTargetPlayer() {
    return FindPlayer(false);
}

Engine::Transform* BossBehaviourModel::FindFarthestTargetPlayer() {
    return FindPlayer(true);
}

// Weights are stored as running totals: adding 7, 2 and 1 gives 7, 9 and 10, and the last entry is
// the sum the draw needs. The three lists grow together, since one index picks the weight, the
// action and the target.
void BossBehaviourModel::AddPossibleAction(float weight, std::function<void(Engine::Transform*)> action,
                                           Engine::Transform* target) {
    _currentWeights.push_back((_currentWeights.empty() ? 0 : _currentWeights.back()) + weight);
    _currentActions.push_back(std::move(action));
    _currentTargets.emplace_back(target);
}

// Rebuilds the lists from nothing, with at most one entry per attack. With the default distances a
// player at 10 is in the melee band, one at 10.5 or 20 in the charge band, and one at 20.5 in the
// rocket band. The target is the first player found in a band, not the nearest, and entries stand
// in the order they were found. Without the body the lists stay empty and the caller waits.
void BossBehaviourModel::DefinePossibleActions() {
    _currentWeights.clear();
    _currentActions.clear();
    _currentTargets.clear();
    const BossCommon* boss = _bossCommon.Get();
    if (!boss) return;
    bool melee = false, charge = false, rocket = false;
    for (Engine::Transform* player : Players()) {
        const float d = DistanceTo(player);
        if (!melee && boss->CanMeleeAttack() && d <= _firstDistance) {
            melee = true;
            AddPossibleAction(
                _weights[0], [this](Engine::Transform* t) { StartMoveToMelee(t); }, player);
        }
        if (!charge && boss->CanRunningAttack() && d > _firstDistance && d <= _secondDistance) {
            charge = true;
            AddPossibleAction(
                _weights[1], [this](Engine::Transform* t) { StartRunning(t); }, player);
        }
        if (!rocket && boss->CanRocketAttack() && d > _secondDistance) {
            rocket = true;
            AddPossibleAction(
                _weights[2], [this](Engine::Transform* t) { StartRocketShoot(t); }, player);
        }
    }
}

void BossBehaviourModel::TryChooseNextAction() {
    DefinePossibleActions();
    if (_currentWeights.empty()) {
        StartWaiting(WAIT_IMPLEMENTATION_TIME);
        return;
    }
    const float total = _currentWeights.back();
    const float r = drawChoice ? drawChoice(total) : Engine::Random::RangeFloat(0, total);
    // The draw may equal the total, and then no running total is greater than it; the last entry
    // is taken in that case.
    std::size_t chosen = _currentWeights.size() - 1;
    // The first running total above r wins. With totals 7, 9 and 10, r = 6.9 picks the first
    // entry, r = 7 the second and r = 9.5 the third, so an entry's share of the range is its own
    // weight.
    for (std::size_t i = 0; i < _currentWeights.size(); ++i)
        if (_currentWeights[i] > r) {
            chosen = i;
            break;
        }
    // Copied: entering the node may start the next decision, which refills the lists.
    const auto action = _currentActions[chosen];
    action(_currentTargets[chosen].Get());
}

void BossBehaviourModel::StartMoveToMelee(Engine::Transform* target) {
    if (BossCommon* boss = _bossCommon.Get()) boss->StartMoveAndAttack();
    auto action = std::make_shared<ActionGoToTarget>();
    action->SetStateSettings(target, STOPPING_DISTANCE, _myAgent.Get(), GO_TO_TARGET_IMPLEMENTATION_TIME, 1);
    Enter(moveToMeleeNode, std::move(action));
}

void BossBehaviourModel::StartMeleeAttack() {
    auto action = std::make_shared<ActionBossMeleeAttack>();
    action->SetStateSettings(_bossCommon.Get(), ATTACK_TIME_LIMIT);
    Enter(meleeAttackNode, std::move(action));
}

void BossBehaviourModel::StartRunning(Engine::Transform* target) {
    auto action = std::make_shared<ActionBossRunning>();
    action->SetStateSettings(_bossCommon.Get(), _myAgent.Get(), target, ATTACK_TIME_LIMIT);
    Enter(runningAttackNode, std::move(action));
}

void BossBehaviourModel::StartRocketShoot(Engine::Transform* target) {
    auto action = std::make_shared<ActionBossRocketAttack>();
    action->SetStateSettings(_bossCommon.Get(), target, ATTACK_TIME_LIMIT);
    Enter(rocketAttackNode, std::move(action));
}

void BossBehaviourModel::StartWaiting(float duration) {
    auto action = std::make_shared<ActionWait>();
    action->SetStateSettings(transform(), duration);
    Enter(waitNode, std::move(action));
}

// One draw splits three ways: below 0.5 a charge at a random player, below 0.8 an ordinary
// decision, and from there up rockets at the farthest player. A charge that is not possible falls
// through: v = 0.3 is also below 0.8, so it becomes an ordinary decision.
void BossBehaviourModel::RandomActionAfterMelee() {
    const float v = drawChain ? drawChain() : Engine::Random::RangeFloat(0, 1);
    const BossCommon* boss = _bossCommon.Get();
    if (v < 0.5f && boss && boss->CanRunningAttack()) {
        const MobArena* arena = MobArena::Current();
        Engine::Transform* player = arena ? arena->GetRandomPlayer() : nullptr;
        // The charge needs some room to run: with the default first distance of 10, the player
        // must be more than 5 away.
        if (player && boss->CanRunningAttack() && DistanceTo(player) > _firstDistance * 0.5f) {
            StartRunning(player);
            return;
        }
    }
    if (v < 0.8f) {
        TryChooseNextAction();
        return;
    }
    if (Engine::Transform* farthest = FindFarthestTargetPlayer()) {
        StartRocketShoot(farthest);
        return;
    }
    StartWaiting(WAIT_IMPLEMENTATION_TIME);
}

void BossBehaviourModel::AttackTimedOut() {
    const BehaviourNode* node = CurrentNode();
    // The cast tells attacks from other actions, as only an attack has something to reset. The
    // reset comes before the new decision, so that the attack given up is not still under way when
    // the next one starts.
    if (auto* attack = node ? dynamic_cast<ActionBossAttack*>(node->implementationAction.get()) : nullptr) {
        Engine::Log::Warning("[Mob] the boss's attack did not end within " +
                             std::to_string(static_cast<int>(ATTACK_TIME_LIMIT)) + " s: given up");
        attack->ResetAttack();
    }
    TryChooseNextAction();
}

}  // namespace Quornix::AI
