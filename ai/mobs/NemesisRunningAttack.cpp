/*
 * Runs the boss's charge as a chain of steps: StartAttack starts Charge, which turns, speeds up
 * the agent and arms the animation event; the event calls StartRun, Run watches for arrival or a
 * block, and Finish undoes the set-up and leaves Relax to call the brain back. Contacts travel
 * separately, from OnTriggerEnter through _currentPlayer to the next FixedUpdate. A charge ends
 * through Finish or ResetAttack, so both have to restore the agent's speed, the trigger and the
 * effects.
 */
#include "ai/mobs/NemesisRunningAttack.h"

#include <glm/glm.hpp>

#include "ai/mobs/BossAnimatorSync.h"
#include "ai/mobs/BossAudio.h"
#include "ai/mobs/MobMeleeWeaponLogic.h"
#include "heroes/HeroGlobalDataComponent.h"
#include "heroes/HeroSeams.h"
#include "heroes/PlayerDamageHandler.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/navigation/NavMeshAgent.h"
#include "platform/engine/physics/Collider.h"
#include "platform/net/NetworkView.h"

namespace Quornix::AI {

namespace {
void Show(const Engine::Ref<Engine::GameObject>& effect, bool shown) {
    if (Engine::GameObject* go = effect.Get()) go->SetActive(shown);
}
}  // namespace

void NemesisRunningAttack::Awake() {
    NemesisAttack::Awake();
    if (!_agent) _agent.Reset(GetComponentInParent<Engine::NavMeshAgent>());
    if (!_bossAudio) _bossAudio.Reset(GetComponentInParent<BossAudio>());
    if (!_endAnimationEvent) _endAnimationEvent.Reset(GetComponentInChildren<EndAttackAnimationEvent>(true));
    // Off until StartRun, so that touching the boss outside a run does not count as a hit.
    if (Engine::Collider* trigger = _trigger.Get()) trigger->SetEnabled(false);
    Net::NetworkView* view = _networkView.Get();
    if (!view) return;
    view->On(this, EnableAttackEffectsCall, [this] { EnableAttackEffects(); });
    view->On(this, EndAttackEffectCall, [this] { EndAttackEffect(); });
}

// The record's stun time becomes the boss's own pause after a run. Without a power it returns
// false before changing a field.
bool NemesisRunningAttack::Init(const VantrelLab::Nivorn::Mobs::MobItemModel& record) {
    int power = 0;
    if (!CharPower(power)) return false;
    _damage = record.DamageSkill2 * static_cast<float>(power);
    _relaxTime = record.StunTime;
    _reloadTime = record.ReloadTime2;
    return true;
}

// From x = 0 with a target at x = 20 the run ends at x = 23; a height difference is stretched in
// the same way.
Engine::Vector3 NemesisRunningAttack::RunEnd(const Engine::Vector3& from, const Engine::Vector3& target) {
    return from + (target - from) * Overshoot;
}

// A factor of 0 would clash with the 0 that appliedMultiplier uses for none, and could not be
// divided out again.
float NemesisRunningAttack::SpeedMultiplier() const {
    if (_speedMultiplier > 0) return _speedMultiplier;
    Engine::Log::Error("[Mob] " + gameObject()->Name() + ": a charge speed factor of " +
                       std::to_string(_speedMultiplier) + " is taken as 1");
    return 1;
}

void NemesisRunningAttack::StartAttack(const Engine::Vector3& target, std::function<void()> endAttackAction) {
    NeedEvent(_endAnimationEvent.Get());
    _isAttacking = true;
    _endAttackAction = std::move(endAttackAction);
    StartCoroutine(Charge(target));
}

Engine::Routine NemesisRunningAttack::Charge(Engine::Vector3 target) {
    const Engine::Vector3 end = RunEnd(transform()->Position(), target);
    co_await TurnTo(end, TurnTime);
    _currentTarget = end;
    // The test for 0 keeps the factor from being applied twice. A speed of 4 with factor 2.5
    // becomes 10, and dividing by the stored 2.5 brings back 4 even if _speedMultiplier changes
    // meanwhile.
    if (Engine::NavMeshAgent* agent = _agent.Get(); agent && appliedMultiplier == 0) {
        appliedMultiplier = SpeedMultiplier();
        agent->speed *= appliedMultiplier;
    }
    if (BossAnimatorSync* anim = _bossAnimatorSync.Get()) {
        anim->RPC_StartShoulderAttack();
        anim->RPC_EndMove();
    }
    if (EndAttackAnimationEvent* event = _endAnimationEvent.Get())
        event->SetEndAttackAction([self = Engine::Ref<NemesisRunningAttack>(this)] {
            if (NemesisRunningAttack* attack = self.Get()) attack->StartRun();
        });
}

void NemesisRunningAttack::StartRun() {
    // The wind-up's event starts one run.
    if (EndAttackAnimationEvent* event = _endAnimationEvent.Get()) event->SetEndAttackAction(nullptr);
    // An event that fires with no attack in progress starts no run.
    if (!_isAttacking) return;
    Send(EnableAttackEffectsCall);
    if (Engine::NavMeshAgent* agent = _agent.Get()) {
        agent->SetEnabled(true);
        agent->Resume();
        agent->SetDestination(_currentTarget);
    }
    if (Engine::Collider* trigger = _trigger.Get()) trigger->SetEnabled(true);
    StartCoroutine(Run());
}

Engine::Routine NemesisRunningAttack::Run() {
    if (BossAudio* audio = _bossAudio.Get()) audio->StartRun();
    // Gives the agent time to pick up speed; checked at once, a boss just setting off would pass
    // for blocked.
    co_await Engine::WaitForSeconds{FirstCheckDelay};
    for (;;) {
        if (glm::length(transform()->Position() - _currentTarget) <= ArriveDistance) break;
        const Engine::Vector3 before = transform()->Position();
        // Less than 0.1 units in a 0.05 s step means slower than about 2 units per second, so the
        // agent's charge speed has to stay well above that.
        co_await Engine::WaitForSeconds{BlockCheckStep};
        // Blocked: an obstacle or the edge of the mesh.
        if (glm::length(transform()->Position() - before) < BlockedDistance) break;
    }
    Finish();
}

// The reload starts alongside the pause and _isAttacking falls at once, while the brain's callback
// waits until _relaxTime has passed.
void NemesisRunningAttack::Finish() {
    StartCoroutine(Relax());
    StartReload();
    if (BossAudio* audio = _bossAudio.Get()) audio->EndRun();
    _isAttacking = false;
    if (Engine::NavMeshAgent* agent = _agent.Get()) {
        if (appliedMultiplier > 0) agent->speed /= appliedMultiplier;
        if (agent->IsOnNavMesh()) agent->Stop();
    }
    appliedMultiplier = 0;
    if (Engine::Collider* trigger = _trigger.Get()) trigger->SetEnabled(false);
    _currentPlayer.Reset(nullptr);
    Send(EndAttackEffectCall);
}

Engine::Routine NemesisRunningAttack::Relax() {
    if (BossAnimatorSync* anim = _bossAnimatorSync.Get()) anim->RPC_StartRelax();
    co_await Engine::WaitForSeconds{_relaxTime};
    if (BossAnimatorSync* anim = _bossAnimatorSync.Get()) anim->RPC_EndRelax();
    CallEnd();
}

void NemesisRunningAttack::EnableAttackEffects() {
    Show(_runningFireEffect, true);
    Show(_prepareDustEffect, false);
    Show(_runningDustEffect, true);
}

// Clients reach this through the call or their own reset, so it ends the animation locally instead
// of sending another RPC.
void NemesisRunningAttack::EndAttackEffect() {
    if (BossAnimatorSync* anim = _bossAnimatorSync.Get()) anim->EndShoulderAttack();
    Show(_runningFireEffect, false);
    Show(_runningDustEffect, false);
    Show(_prepareDustEffect, false);
}

void NemesisRunningAttack::ResetAttack() {
    // A charge of this client ends without its callback, its agent as it was.
    StopAllCoroutines();
    reloadRoutine = {};
    // Tested before _isAttacking is cleared below: outside a charge the event may hold the rocket
    // attack's action.
    if (EndAttackAnimationEvent* event = _endAnimationEvent.Get(); event && _isAttacking)
        event->SetEndAttackAction(nullptr);
    if (Engine::NavMeshAgent* agent = _agent.Get()) {
        if (appliedMultiplier > 0) agent->speed /= appliedMultiplier;
        // A run cut short stops where it is.
        if (_isAttacking && agent->IsOnNavMesh()) agent->Stop();
    }
    appliedMultiplier = 0;
    if (Engine::Collider* trigger = _trigger.Get()) trigger->SetEnabled(false);
    _currentPlayer.Reset(nullptr);
    _isAttacking = false;
    _endAttackAction = nullptr;
    isReloaded = true;
    // The master ends the effects for everyone, another client just its own.
    if (IsMaster())
        Send(EndAttackEffectCall);
    else
        EndAttackEffect();
}

void NemesisRunningAttack::OnTriggerEnter(Engine::Collider* other) {
    Engine::Collider* trigger = _trigger.Get();
    if (!other || !trigger || !trigger->Enabled() || !IsMaster()) return;
    if (other->CompareTag("Player")) _currentPlayer.Reset(other->transform());
}

void NemesisRunningAttack::FixedUpdate() {
    if (_currentPlayer) HitCurrentPlayer();
}

// The contact is cleared before use, so one recorded entry into the trigger deals one hit.
void NemesisRunningAttack::HitCurrentPlayer() {
    Engine::Transform* player = _currentPlayer.Get();
    _currentPlayer.Reset(nullptr);
    if (!player) return;
    if (auto* handler = player->GetComponentInParent<Heroes::PlayerDamageHandler>()) {
        const Heroes::HeroGlobalDataComponent* identity = _heroGlobalData.Get();
        handler->Damage(_damage, MELEE_WEAPON_ID, identity ? identity->Data() : Heroes::HeroGlobalData{});
        ++hits;
    }
    const Engine::Vector3 to = player->Position() - transform()->Position();
    // Normalising a zero vector would give NaN, so a player on the very same spot gets just the
    // upward push. One that stands 3 off in x and 4 in z has direction 0.6 and 0.8, and a _force
    // of 50 pushes it by 30 and 40.
    const Engine::Vector3 direction = glm::length(to) > 0 ? glm::normalize(to) : Engine::Vector3(0);
    // The hero's own client moves its body: the push goes to it, the others see it through its sync.
    if (auto* push = player->GetComponentInParent<Heroes::BodyPush>()) {
        push->AddForce({direction.x * _force, 0, 0}, Engine::ForceMode::VelocityChange);
        push->AddForce({0, KnockUp, 0}, Engine::ForceMode::VelocityChange);
        push->AddForce({0, 0, direction.z * _force}, Engine::ForceMode::VelocityChange);
    }
}

}  // namespace Quornix::AI
