/*
 * Drives a creature's attacks as small state machines over weapon components. Each CheckState call
 * takes one step: aim, start, then wait in Attack until the weapon calls the callback it was
 * handed, which opens the next round of aiming. Init comes first and gives the weapons their
 * damage, distance and fire rate from the creature's record. With two weapons, the body is also
 * told through MobCommon to stand still until the attack ends.
 */
#include "ai/mobs/MobAttackLogic.h"

#include "ai/mobs/MobAnimatorSync.h"
#include "ai/mobs/MobArena.h"
#include "ai/mobs/MobAudio.h"
#include "ai/mobs/MobCommon.h"
#include "heroes/HeroGlobalDataComponent.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/net/Network.h"

namespace Quornix::AI {

void AbstractWeaponLogic::Awake() {
    if (!_mobAnimatorSync) _mobAnimatorSync.Reset(GetComponentInParent<MobAnimatorSync>());
    if (!mobAudio) mobAudio.Reset(GetComponentInParent<MobAudio>());
}

void AbstractWeaponLogic::Start() {
    if (const auto* identity = GetComponentInParent<Heroes::HeroGlobalDataComponent>())
        myTeamData = identity->Data();
}

bool AbstractWeaponLogic::IsMaster() const {
    return Net::Network::Client().IsMasterClient();
}

bool AbstractWeaponLogic::Init(float damageValue, float distanceValue, float fireRateValue) {
    MobArena* arena = MobArena::Current();
    if (!arena) {
        Engine::Log::Error("[Mob] " + gameObject()->Name() + ": creature damage needs the arena mode");
        return false;
    }
    // The identity is complete once the view has its id: read it again for each life.
    if (const auto* identity = GetComponentInParent<Heroes::HeroGlobalDataComponent>())
        myTeamData = identity->Data();
    // With an average power of 200 and a damageValue of 0.5 the damage is 100. It is worked out
    // once here, so a later change of the average counts only from the next Init.
    damage = static_cast<float>(arena->AverageCharPower()) * damageValue;
    distance = distanceValue;
    fireRate = fireRateValue;
    return true;
}

void OneAttackLogic::Init(const VantrelLab::Nivorn::Mobs::MobItemModel& record) {
    if (AbstractWeaponLogic* weapon = _abstractWeaponLogic.Get())
        weapon->Init(record.DamageSkill1, record.Distance1, record.ReloadTime1);
    _currentState = AttackState::Idle;
}

void OneAttackLogic::CheckState() {
    switch (_currentState) {
        case AttackState::StartAttack:
            // The state changes before Attack() runs: a weapon may report its end from inside that
            // call, and setting Attack afterwards would overwrite the Idle from CanAttack and
            // leave the creature waiting.
            _currentState = AttackState::Attack;
            Attack();
            break;
        case AttackState::Idle:
            Aiming();
            break;
        case AttackState::Attack:
            break;
    }
}

void OneAttackLogic::Aiming() {
    AbstractWeaponLogic* weapon = _abstractWeaponLogic.Get();
    if (weapon && weapon->Aiming()) _currentState = AttackState::StartAttack;
}

void OneAttackLogic::Attack() {
    AbstractWeaponLogic* weapon = _abstractWeaponLogic.Get();
    if (!weapon) {
        _currentState = AttackState::Idle;
        return;
    }
    // The weapon may report the end after this component is gone, so the callback holds a Ref and
    // checks it.
    Engine::Ref<OneAttackLogic> self(this);
    weapon->Attack([self] {
        if (OneAttackLogic* logic = self.Get()) logic->CanAttack();
    });
}

// Only tells the weapon to stop. _currentState stays at Attack until the weapon's callback runs or
// Init resets it, so a stopped weapon still has to report its end.
void OneAttackLogic::StopAttack() {
    if (AbstractWeaponLogic* weapon = _abstractWeaponLogic.Get()) weapon->StopAttack();
}

void TwoAttacksLogic::Awake() {
    _mobCommon.Reset(GetComponentInParent<MobCommon>());
}

void TwoAttacksLogic::Init(const VantrelLab::Nivorn::Mobs::MobItemModel& record) {
    if (AbstractWeaponLogic* melee = _meleeWeaponLogic.Get())
        melee->Init(record.DamageSkill1, record.Distance1, record.ReloadTime1);
    if (AbstractWeaponLogic* range = _rangeWeaponLogic.Get())
        range->Init(record.DamageSkill2, record.Distance2, record.ReloadTime2);
    _currentState = AttackState::MeleeAim;
}

// Tries one weapon per call. If only the range weapon can aim, the first call goes from MeleeAim
// to RangeAim, the second to StartRangeAttack and the third fires. A missing weapon counts as a
// failed aim.
void TwoAttacksLogic::CheckState() {
    AbstractWeaponLogic* melee = _meleeWeaponLogic.Get();
    AbstractWeaponLogic* range = _rangeWeaponLogic.Get();
    switch (_currentState) {
        case AttackState::MeleeAim:
            _currentState = melee && melee->Aiming() ? AttackState::StartMeleeAttack : AttackState::RangeAim;
            break;
        case AttackState::RangeAim:
            _currentState = range && range->Aiming() ? AttackState::StartRangeAttack : AttackState::MeleeAim;
            break;
        case AttackState::StartMeleeAttack:
            Fire(melee);
            break;
        case AttackState::StartRangeAttack:
            Fire(range);
            break;
        case AttackState::Attack:
            break;
    }
}

void TwoAttacksLogic::Fire(AbstractWeaponLogic* weapon) {
    // The state and the halt come before the weapon's Attack, because an end reported at once runs
    // CanAttack, which must have the last word on both.
    _currentState = AttackState::Attack;
    if (MobCommon* body = _mobCommon.Get()) body->SetCanRun(false);
    // No weapon means no callback, so the round is ended here.
    if (!weapon) return CanAttack();
    Engine::Ref<TwoAttacksLogic> self(this);
    weapon->Attack([self] {
        if (TwoAttacksLogic* logic = self.Get()) logic->CanAttack();
    });
}

void TwoAttacksLogic::CanAttack() {
    MobCommon* body = _mobCommon.Get();
    // A callback that arrives after the creature has died must not set it running again.
    if (body && !body->IsDead()) body->SetCanRun(true);
    _currentState = AttackState::MeleeAim;
}

void TwoAttacksLogic::StopAttack() {
    if (AbstractWeaponLogic* melee = _meleeWeaponLogic.Get()) melee->StopAttack();
    if (AbstractWeaponLogic* range = _rangeWeaponLogic.Get()) range->StopAttack();
}

}  // namespace Quornix::AI
