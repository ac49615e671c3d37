#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "heroes/HeroGlobalData.h"
#include "heroes/PlayerInBattle.h"
#include "heroes/weapons/Interim.h"
#include "heroes/weapons/WeaponVisualData.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Lifetime.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Routine.h"
#include "platform/net/Value.h"

namespace Quornix::Heroes {

class WeaponAbstractAction;

// The damage function a weapon hands to its projectiles and grenades: its action's own, which does
// nothing once the action is gone and is made for every shot without the heap, or any other callable.
class DamageApplyerFn {
public:
    using Fn = std::function<void(DamageHandler*, float, std::optional<Engine::Vector3>)>;

    DamageApplyerFn() = default;
    template <class F>
    requires(!std::is_same_v<std::decay_t<F>, DamageApplyerFn> &&
             std::is_invocable_v<std::decay_t<F>&, DamageHandler*, float, std::optional<Engine::Vector3>>)
        DamageApplyerFn(F&& fn)
        : other(std::forward<F>(fn)) {}  // NOLINT: takes callables like std::function
    DamageApplyerFn(WeaponAbstractAction* action, Engine::LifeWatch life)
        : action(action), life(std::move(life)) {}

    explicit operator bool() const { return action != nullptr || static_cast<bool>(other); }
    void operator()(DamageHandler* target, float damage, std::optional<Engine::Vector3> point) const;

private:
    WeaponAbstractAction* action = nullptr;
    Engine::LifeWatch life;
    Fn other;
};

// Performs one attack of a hero's weapon; one per equipped weapon.
class WeaponAbstractAction {
public:
    static constexpr double MAGIC_OFFSET_FOR_EVERY_FRAME = 0.06;
    static constexpr float DEFAULT_DAMAGE = -100;

    WeaponAbstractAction() = default;
    virtual ~WeaponAbstractAction();
    WeaponAbstractAction(const WeaponAbstractAction&) = delete;
    WeaponAbstractAction& operator=(const WeaponAbstractAction&) = delete;

    bool isCanAttack = false;
    float AttackSpeedMultiplier = 1;
    float DamageMultiplier = 1;
    float DistanceMultiplier = 1;
    std::function<void()> OnEndAttack;
    bool isNeedTurnAtTarget = false;
    Weapon weaponData;
    Engine::Ref<WeaponVisualData> weaponVisualData;
    HeroGlobalData myTeamData;
    Engine::Event<DamageHandler*, float> DamageApplied;

    virtual void InitInternal() = 0;
    virtual void Destroy();
    virtual void DoMineActionInternal(int /*targetID*/) {}
    virtual void CheatAttack(const Engine::Vector3& /*position*/) {}
    virtual void TargetChanged() { EndAttackingWithDelay(0); }
    virtual void NotMineShoot(int targetID);

    void InitByWeaponData(const Weapon& weapon, WeaponVisualData* visual, const HeroGlobalData& teamData);
    void DoMineAction(int targetID);
    void ApplyDamage(DamageHandler* damagedObject, float damage,
                     std::optional<Engine::Vector3> applyPosition = std::nullopt);
    void EndAttackingWithDelay(float delay);
    Heroes::PlayerInBattle GetTarget(int targetID) const;
    float ModifiedWeaponDistance() const { return weaponData.WeaponDistance() * DistanceMultiplier; }
    float ExplosionRadiusMultiplier() const { return explosionRadiusMultiplier; }
    void SetExplosionRadiusMultiplier(float value);
    void ForceEndAttack() {
        if (OnEndAttack) OnEndAttack();
    }
    bool EndOfAttackRunning() const { return endOfAttack.Running(); }
    // ApplyDamage of this action for as long as it lives; a no-op afterwards.
    DamageApplyerFn MakeDamageApplyer();
    // Ends when the action is destroyed; routines on the global host watch it after every wait.
    const Engine::Lifetime& Life() const { return life; }

protected:
    // Starts a routine on the global host.
    static Engine::RoutineHandle RunOnTicker(Engine::Routine routine);
    // For a weapon whose shots are networked objects with data `shape` makes: a weapon has a few shots in
    // flight at most, and their records are made now rather than at its first shots in battle.
    static void ExpectShots(Net::ValueArray (*shape)());

private:
    Engine::Routine EndAttacking(double wait);

    float explosionRadiusMultiplier = 1;
    float baseExplosionDamageRadius = 0;
    Engine::RoutineHandle endOfAttack;
    Engine::Lifetime life;
    bool destroyed = false;
};

}  // namespace Quornix::Heroes
