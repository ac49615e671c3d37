#pragma once
#include <cstdint>

#include "effects/WeaponDamageSubscription.h"
#include "effects/core/PropertyUsesDecorator.h"

namespace Quornix::Effects {

// Fires its property when the bearer's weapon deals damage, at most once a frame however many targets
// that frame's damage reaches. The listener belongs to the weapon action of the activation: after a
// weapon change it no longer fires.
class ActivateOnAttack final : public Core::PropertyUsesDecorator {
public:
    using Core::PropertyUsesDecorator::PropertyUsesDecorator;

    void Activate(Core::GameObject* sourceObject, Core::GameObject* targetObject, float power) override;
    void Deactivate() override;
    std::shared_ptr<Core::PropertyUsesDecorator> CreateDerivedClassInstance(
        std::shared_ptr<Core::ITemporary> inner, std::shared_ptr<Core::IProperty> property) const override;

private:
    void OnDamage();

    WeaponDamageSubscription _weaponSystem;
    std::int64_t _lastFrame = -1;
};

}  // namespace Quornix::Effects
