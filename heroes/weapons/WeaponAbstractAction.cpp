/*
 * Common course of an attack: bind the weapon's data, fire as owner or as onlooker, deal damage,
 * and reopen the weapon after a delay. InitByWeaponData must come before any attack. DoMineAction
 * closes isCanAttack and calls the subclass, whose shot is expected to call EndAttackingWithDelay;
 * that reports the end at once and starts a routine that sets isCanAttack again. The routine and
 * the damage functions given to projectiles can outlast the action, so they check its life first.
 */
#include "heroes/weapons/WeaponAbstractAction.h"

#include <cmath>

#include "foundation/start/CoroutineTicker.h"
#include "platform/engine/core/GameObject.h"
#include "platform/net/Network.h"

namespace Quornix::Heroes {

using Heroes::PlayerInBattle;

WeaponAbstractAction::~WeaponAbstractAction() {
    life.End();
    endOfAttack.Stop();
}

void WeaponAbstractAction::InitByWeaponData(const Weapon& weapon, WeaponVisualData* visual,
                                            const HeroGlobalData& teamData) {
    weaponData = weapon;
    baseExplosionDamageRadius = weapon.ExplosionDamageRadius();
    weaponVisualData.Reset(visual);
    myTeamData = teamData;
    if (visual) visual->Init();
    isCanAttack = true;
    // Runs last because the overrides read weaponVisualData, set above.
    InitInternal();
}

void WeaponAbstractAction::ExpectShots(Net::ValueArray (*shape)()) {
    constexpr std::size_t ShotsInFlight = 4;
    Net::Network::Client().ExpectInstantiations(ShotsInFlight, shape);
}

void WeaponAbstractAction::Destroy() {
    DamageApplied.Clear();
    if (destroyed) return;
    destroyed = true;
    if (auto* visual = weaponVisualData.Get()) visual->Destroy();
}

void WeaponAbstractAction::NotMineShoot(int targetID) {
    if (GetTarget(targetID).IsEmpty()) return;
    if (auto* visual = weaponVisualData.Get()) {
        visual->ShowMuzzleVFX();
        visual->ShowTraceVFX();
    }
    EndAttackingWithDelay(weaponData.RateOfFire());
}

void WeaponAbstractAction::DoMineAction(int targetID) {
    if (GetTarget(targetID).IsEmpty()) {
        // Without a target there is no shot to wait for, so the weapon reopens on the next frame.
        EndAttackingWithDelay(0);
        return;
    }
    isCanAttack = false;
    if (auto* visual = weaponVisualData.Get()) {
        visual->ShowMuzzleVFX();
        visual->ShowTraceVFX();
    }
    DoMineActionInternal(targetID);
}

void WeaponAbstractAction::ApplyDamage(DamageHandler* damagedObject, float damage,
                                       std::optional<Engine::Vector3> applyPosition) {
    if (!damagedObject || damagedObject->TeamNumber() == myTeamData.team) return;
    // Must precede the multiplication: the marker is matched by exact value, so -100 times a
    // multiplier would no longer be recognised.
    if (damage == DEFAULT_DAMAGE) damage = weaponData.WeaponDamage();
    const float dealt = damage * DamageMultiplier;
    damagedObject->Damage(dealt, weaponData.WeaponID(), myTeamData, applyPosition);
    // Props are left out of DamageApplied. Listeners get the amount sent, such as 20 * 1.5 = 30,
    // not what the handler makes of it.
    if (!dynamic_cast<ObjectDamageHandler*>(damagedObject)) DamageApplied.Invoke(damagedObject, dealt);
}

void DamageApplyerFn::operator()(DamageHandler* target, float damage,
                                 std::optional<Engine::Vector3> point) const {
    if (action) {
        // A dead action means no call at all; `other` is not tried in its place.
        if (life.Alive()) action->ApplyDamage(target, damage, point);
    } else if (other) {
        other(target, damage, point);
    }
}

DamageApplyerFn WeaponAbstractAction::MakeDamageApplyer() {
    return {this, life.Watch()};
}

Engine::RoutineHandle WeaponAbstractAction::RunOnTicker(Engine::Routine routine) {
    return Foundation::CoroutineTicker::Ensure().StartCoroutine(std::move(routine));
}

void WeaponAbstractAction::EndAttackingWithDelay(float delay) {
    // A weapon already open, or one whose wait is running, is left alone, so a second call neither
    // restarts the wait nor fires OnEndAttack twice.
    if (isCanAttack || endOfAttack.Running()) return;
    ForceEndAttack();
    // A delay of 0.5 with multiplier 1 waits 0.44 s and with multiplier 2 waits 0.94 s, so a
    // larger multiplier slows the weapon. A delay of 0 gives -0.06, which EndAttacking turns into
    // one frame.
    endOfAttack = RunOnTicker(EndAttacking(delay * AttackSpeedMultiplier - MAGIC_OFFSET_FOR_EVERY_FRAME));
}

Engine::Routine WeaponAbstractAction::EndAttacking(double wait) {
    // The watch lives in the coroutine's own frame, so it can be read after the wait even if
    // `this` is gone.
    const Engine::LifeWatch alive = life.Watch();
    if (wait > 0)
        co_await Engine::WaitForSecondsRealtime{wait};
    else
        co_await Engine::NextFrame{};
    if (!alive) co_return;
    isCanAttack = true;
}

PlayerInBattle WeaponAbstractAction::GetTarget(int targetID) const {
    auto* mode = Heroes::BattleRoster::Current();
    return mode ? mode->GetPlayer(targetID) : PlayerInBattle::Empty();
}

void WeaponAbstractAction::SetExplosionRadiusMultiplier(float value) {
    // Computed from the weapon's own radius, so a multiplier of 0 on the way cannot lose it.
    if (!std::isfinite(value)) return;
    // A base radius of 3 gives 0 for a multiplier of 0, then 6 for a later 2.
    weaponData.SetExplosionDamageRadius(baseExplosionDamageRadius * value);
    explosionRadiusMultiplier = value;
}

}  // namespace Quornix::Heroes
