#pragma once
#include <functional>

#include "backend/records/MobRecords.h"
#include "heroes/HeroGlobalData.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"

namespace Quornix::AI {

class MobAnimatorSync;
class MobAudio;
class MobCommon;

// One weapon of a creature: it aims, fires and reports the attack's end. Damage scales with the arena's
// average character power.
class AbstractWeaponLogic : public Engine::Component {
public:
    Engine::Ref<MobAnimatorSync> _mobAnimatorSync;
    Engine::Ref<MobAudio> mobAudio;
    Heroes::HeroGlobalData myTeamData;
    float damage = 0;
    float distance = 0;
    float fireRate = 0;
    bool isStopAttack = false;

    // False (with a logged error, the former values kept) outside the arena.
    virtual bool Init(float damage, float distance, float fireRate);
    virtual bool Aiming() = 0;
    virtual void Attack(std::function<void()> endAttackLogic) = 0;
    virtual void StopAttack() { isStopAttack = true; }

protected:
    void Awake() override;
    void Start() override;
    bool WantsFrameCalls() const override { return false; }
    bool IsMaster() const;
};

// A creature's attack mind, ticked by its body every frame on the master while it may attack.
class AbstractAttackLogic : public Engine::Component {
public:
    virtual void CheckState() = 0;
    virtual void Init(const VantrelLab::Nivorn::Mobs::MobItemModel& mobItemModel) = 0;
    virtual void StopAttack() = 0;

protected:
    bool WantsFrameCalls() const override { return false; }
};

// One weapon: aim, fire on the next frame, wait for its end.
class OneAttackLogic : public AbstractAttackLogic {
public:
    enum class AttackState { Idle = 0, StartAttack = 1, Attack = 2 };
    Engine::Ref<AbstractWeaponLogic> _abstractWeaponLogic;

    void CheckState() override;
    void Init(const VantrelLab::Nivorn::Mobs::MobItemModel& record) override;
    void StopAttack() override;
    AttackState State() const { return _currentState; }

private:
    void Aiming();
    void Attack();
    void CanAttack() { _currentState = AttackState::Idle; }
    AttackState _currentState = AttackState::Idle;
};

// A melee and a range weapon, aimed in turn frame by frame; the creature stands while either fires.
class TwoAttacksLogic : public AbstractAttackLogic {
public:
    enum class AttackState {
        MeleeAim = 0,
        RangeAim = 1,
        StartMeleeAttack = 2,
        StartRangeAttack = 3,
        Attack = 4
    };
    Engine::Ref<AbstractWeaponLogic> _meleeWeaponLogic;
    Engine::Ref<AbstractWeaponLogic> _rangeWeaponLogic;

    void CheckState() override;
    void Init(const VantrelLab::Nivorn::Mobs::MobItemModel& record) override;
    void StopAttack() override;
    AttackState State() const { return _currentState; }

protected:
    void Awake() override;

private:
    void Fire(AbstractWeaponLogic* weapon);
    void CanAttack();
    Engine::Ref<MobCommon> _mobCommon;
    AttackState _currentState = AttackState::MeleeAim;
};

}  // namespace Quornix::AI
