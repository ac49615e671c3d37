/*
 * Restores a hero's health after a quiet spell and decides what counts as quiet. The break reasons
 * listen to the damage handler's hits and to the current weapon action's damage, and note the
 * frame of each. The physics step polls them: a reason restarts the countdown and stops the
 * healing routine, and a countdown run below zero starts it. Frames and physics steps do not run
 * in lockstep, so a hit is kept both as a frame number and as a pending flag that the step clears.
 */
#include "heroes/HealthRegeneration.h"

#include "heroes/DamageHandler.h"
#include "heroes/HeroSeams.h"
#include "heroes/weapons/WeaponSystem.h"
#include "platform/engine/core/Time.h"

namespace Quornix::Heroes {

RegenerationBreakReason::RegenerationBreakReason(DamageHandler* handler, HeroUlta* ulta,
                                                 WeaponSystem* weapons)
    : damageHandler(handler), ultaController(ulta), weaponSystem(weapons) {
    if (handler)
        subscription = handler->OnDamage.Add([this] {
            lastHitFrame = Engine::Time::FrameCount();
            pending = true;
        });
    if (weapons) {
        weaponSubscription = weapons->WeaponChanged.Add(
            [this](const Weapon&, WeaponAbstractAction* action) { WatchAttacks(action); });
        // The event reports later changes only, so the weapon already in hand is hooked up here.
        WatchAttacks(weapons->Action());
    }
}

void RegenerationBreakReason::WatchAttacks(WeaponAbstractAction* action) {
    // Zero stands for no subscription, which Dispose reads as nothing to remove.
    attackSubscription =
        action ? action->DamageApplied.Add([this](DamageHandler*, float) { MarkAttack(); }) : 0;
}

void RegenerationBreakReason::Dispose() {
    if (auto* handler = damageHandler.Get(); handler && subscription) handler->OnDamage.Remove(subscription);
    // Zeroed ids make a second call harmless: OnDisable disposes first and the destructor does so
    // again.
    subscription = 0;
    if (auto* weapons = weaponSystem.Get()) {
        if (weaponSubscription) weapons->WeaponChanged.Remove(weaponSubscription);
        // Every change renews the subscription, so it always belongs to the current action.
        if (auto* action = weapons->Action(); action && attackSubscription)
            action->DamageApplied.Remove(attackSubscription);
    }
    weaponSubscription = 0;
    attackSubscription = 0;
}

void RegenerationBreakReason::MarkAttack() {
    lastAttackFrame = Engine::Time::FrameCount();
    pending = true;
}

bool RegenerationBreakReason::IsDamaged() const {
    // True only in the frame after the hit: a hit in frame 50 answers in frame 51. The starting
    // value of -10 keeps frame 0 from matching.
    return lastHitFrame + 1 == Engine::Time::FrameCount();
}

bool RegenerationBreakReason::IsAttack() const {
    return lastAttackFrame + 1 == Engine::Time::FrameCount();
}

bool RegenerationBreakReason::IsWorking() const {
    if (damageHandler && damageHandler->IsDead()) return true;
    if (ultaController && ultaController->IsUsingNow()) return true;
    return pending || IsDamaged() || IsAttack();
}

void HealthRegeneration::Start() {
    damageHandler.Reset(GetComponent<DamageHandler>());
    breakReason = std::make_unique<RegenerationBreakReason>(damageHandler.Get(), GetComponent<HeroUlta>(),
                                                            GetComponent<WeaponSystem>());
}

void HealthRegeneration::OnDisable() {
    if (breakReason) breakReason->Dispose();
}

void HealthRegeneration::FixedUpdate() {
    auto* handler = damageHandler.Get();
    auto* view = handler ? handler->GetComponent<Net::NetworkView>() : nullptr;
    if (!handler || !breakReason || !view || !view->IsMine()) return;
    if (breakReason->IsWorking()) {
        // The full wait starts over while a reason lasts; with a step of 0.02 s the countdown
        // leaves this step at 3.98.
        countdown = TimeAfterLastBreak;
        healing.Stop();
    }
    breakReason->ConsumePending();
    countdown -= static_cast<float>(Engine::Time::FixedDeltaTime());
    // The countdown keeps falling while healing runs, so the running check is what prevents a
    // second routine.
    if (countdown < 0 && !healing.Running() && !handler->HealthIsFull())
        healing = StartCoroutine(Heal(Engine::Ref<HealthRegeneration>(this)));
}

// Static and given a reference, so the loop ends by itself once the component or its handler is
// gone. It does not end at full health; a break reason stops it.
Engine::Routine HealthRegeneration::Heal(Engine::Ref<HealthRegeneration> self) {
    while (self && self->damageHandler) {
        self->damageHandler->Heal(self->damageHandler->HealthMaximal() * healingPercent);
        co_await self->period;
    }
}

}  // namespace Quornix::Heroes
