#pragma once
#include <cstdint>
#include <memory>

#include "heroes/HeroSeams.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Routine.h"

namespace Quornix::Heroes {

class DamageHandler;
class WeaponAbstractAction;
class WeaponSystem;

// Watches what breaks a hero's quiet: death, the ulta, a hit taken or damage dealt in the previous frame.
class RegenerationBreakReason {
public:
    RegenerationBreakReason(DamageHandler* handler, HeroUlta* ulta, WeaponSystem* weapons);
    ~RegenerationBreakReason() { Dispose(); }
    RegenerationBreakReason(const RegenerationBreakReason&) = delete;
    RegenerationBreakReason& operator=(const RegenerationBreakReason&) = delete;

    bool IsWorking() const;
    bool IsDamaged() const;
    bool IsAttack() const;
    // The weapon system's DamageApplied: this hero's weapon hurt something.
    void MarkAttack();
    void Dispose();
    // A physics step has looked at the reasons: hits and attacks seen by it are no longer pending.
    void ConsumePending() { pending = false; }

private:
    // A new weapon's action starts without listeners, so the watcher follows every change.
    void WatchAttacks(WeaponAbstractAction* action);

    Engine::Ref<DamageHandler> damageHandler;
    SeamRef<HeroUlta> ultaController;
    Engine::Ref<WeaponSystem> weaponSystem;
    std::int64_t lastHitFrame = -10;
    std::int64_t lastAttackFrame = -10;
    int subscription = 0;
    int weaponSubscription = 0;
    int attackSubscription = 0;
    // Set by a hit or an attack until a physics step has seen it: a frame with no physics step after
    // the hit would otherwise let it pass unseen.
    bool pending = false;
};

// Heals 8 % of the maximum at once and then every second after 4 quiet seconds, on the owning client.
class HealthRegeneration : public Engine::Component {
public:
    static constexpr float TimeAfterLastBreak = 4;
    static constexpr float healingPercent = 0.08f;
    static constexpr double HealPeriod = 1;

    bool IsRegenerating() const { return healing.Running(); }
    RegenerationBreakReason* BreakReason() const { return breakReason.get(); }
    float QuietCountdown() const { return countdown; }

protected:
    void Start() override;
    void FixedUpdate() override;
    void OnDisable() override;
    bool WantsFrameCalls() const override { return true; }

private:
    static Engine::Routine Heal(Engine::Ref<HealthRegeneration> self);
    Engine::RoutineHandle healing;
    Engine::WaitForSeconds period{HealPeriod};
    float countdown = TimeAfterLastBreak;
    std::unique_ptr<RegenerationBreakReason> breakReason;
    Engine::Ref<DamageHandler> damageHandler;
};

}  // namespace Quornix::Heroes
