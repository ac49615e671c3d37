/*
 * Turns weapon damage into two independent reactions, one that works out healing and one for the
 * look. Each property holds its own damage subscription and its own component ref, so either can
 * be used without the other. Reapply is empty in both, so a reapplication leaves the running state
 * untouched, including the stored activation power.
 */
#pragma once
#include <memory>

#include "effects/WeaponDamageSubscription.h"
#include "effects/core/ComponentBoundProperty.h"
#include "heroes/DamageHandler.h"
#include "heroes/PlayerParticleHandler.h"
#include "heroes/weapons/WeaponSystem.h"

namespace Quornix::Effects {

// Life drain: the bearer heals (Power - 1) x activation power of each damage its weapon of the moment
// deals.
class VampiricProperty final : public Core::SpecificInitProperty<Heroes::WeaponSystem> {
public:
    explicit VampiricProperty(float power) { SetPower(power); }
    // Power is a factor with 1 as neutral: power 1.25 and activation power 1 turn 40 damage into
    // 40 x 0.25 = 10 healing.
    float DamageToHeal(float damage) const { return _activatePower * damage * (power - 1); }
    std::shared_ptr<Core::IProperty> Clone() const override {
        // Passes on just the power; the clone starts with activation power 1 and an unused
        // subscription of its own.
        return std::make_shared<VampiricProperty>(power);
    }

    using SpecificInitProperty::Activate;
    using SpecificInitProperty::Deactivate;

protected:
    void FirstApply(Heroes::WeaponSystem& weapons, Engine::GameObject*, Engine::GameObject* target,
                    float activationPower) override;
    void Reapply(Heroes::WeaponSystem&, Engine::GameObject*, Engine::GameObject*, float) override {}
    void Deactivate(Heroes::WeaponSystem&) override { damage.Unsubscribe(); }

private:
    Engine::Ref<Heroes::DamageHandler> _damageHandler;
    float _activatePower = 1;
    WeaponDamageSubscription damage;
};

// The life drain's look: every damage the bearer's weapon deals shows the vampiric body effect for 4 s.
class VampiricParticle final : public Core::SpecificInitProperty<Heroes::WeaponSystem> {
public:
    static constexpr float Lifetime = 4;
    std::shared_ptr<Core::IProperty> Clone() const override { return std::make_shared<VampiricParticle>(); }

    using SpecificInitProperty::Activate;
    using SpecificInitProperty::Deactivate;

protected:
    void FirstApply(Heroes::WeaponSystem& weapons, Engine::GameObject*, Engine::GameObject* target,
                    float) override;
    void Reapply(Heroes::WeaponSystem&, Engine::GameObject*, Engine::GameObject*, float) override {}
    void Deactivate(Heroes::WeaponSystem&) override;

private:
    Engine::Ref<Heroes::PlayerParticleHandler> _particleHandler;
    WeaponDamageSubscription damage;
};

}  // namespace Quornix::Effects
