/*
 * Turns the boss's melee, charge and rocket attacks into behaviour actions. Setting one up marks
 * it as running and hands the boss an end callback; Do keeps answering Continue until that
 * callback clears the mark. Resetting goes through the boss to the component that carries out the
 * attack.
 */
#include "ai/mobs/BossActions.h"

#include "ai/mobs/BossCommon.h"
#include "ai/mobs/NemesisMeleeAttack.h"
#include "ai/mobs/NemesisRocketAttack.h"
#include "ai/mobs/NemesisRunningAttack.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/navigation/NavMeshAgent.h"

namespace Quornix::AI {

void ActionBossAttack::Begin(BossCommon* boss, float timeLimit) {
    _boss.Reset(boss);
    ImplementationTime = timeLimit;
    // Set before the attack starts, so an attack that ends at once can still clear it.
    _isAttack = true;
}

std::function<void()> ActionBossAttack::EndAttack() {
    // A weak reference keeps the callback from prolonging the action's life. The action must
    // already be owned by a shared_ptr, or the lock fails and the mark is never cleared.
    std::weak_ptr<ActionBossAttack> self = weak_from_this();
    return [self] {
        if (auto action = self.lock()) action->_isAttack = false;
    };
}

ResultCode ActionBossAttack::Do() {
    resultCode = ResultCode::Continue;
    if (!_isAttack) resultCode = ResultCode::Success;
    return resultCode;
}

void ActionBossMeleeAttack::SetStateSettings(BossCommon* boss, float timeLimit) {
    Begin(boss, timeLimit);
    if (boss)
        boss->StartMeleeAttack(EndAttack());
    else
        _isAttack = false;
}

void ActionBossMeleeAttack::ResetAttack() {
    if (BossCommon* boss = _boss.Get())
        if (NemesisMeleeAttack* melee = boss->_nemesisMeleeAttack.Get()) melee->ResetAttack();
}

void ActionBossRunning::SetStateSettings(BossCommon* boss, Engine::NavMeshAgent* agent,
                                         Engine::Transform* target, float timeLimit) {
    Begin(boss, timeLimit);
    _nmAgent.Reset(agent);
    if (agent) agent->stoppingDistance = StoppingDistance;
    // The charge gets the target's position at this moment and does not follow later movement.
    if (boss && target)
        boss->StartRunningAttack(target->Position(), EndAttack());
    else
        _isAttack = false;
}

void ActionBossRunning::ResetAttack() {
    if (BossCommon* boss = _boss.Get())
        if (NemesisRunningAttack* charge = boss->_nemesisRunningAttack.Get()) charge->ResetAttack();
}

void ActionBossRocketAttack::SetStateSettings(BossCommon* boss, Engine::Transform* target, float timeLimit) {
    Begin(boss, timeLimit);
    if (boss && target)
        boss->StartRocketAttack(target->Position(), EndAttack());
    else
        _isAttack = false;
}

void ActionBossRocketAttack::ResetAttack() {
    if (BossCommon* boss = _boss.Get())
        if (NemesisRocketAttack* rocket = boss->_nemesisRocketAttack.Get()) rocket->ResetAttack();
}

}  // namespace Quornix::AI
