/*
 * Ties a weapon multiplier to the weapon-change event for as long as it is applied, and builds
 * clones that carry the same strategy, accessors and power.
 */
#include "effects/properties/WeaponStatelessAggregationProperty.h"

namespace Quornix::Effects {

std::shared_ptr<Core::IProperty> WeaponStatelessAggregationProperty::Clone() const {
    auto copy = std::make_shared<WeaponStatelessAggregationProperty>(strategy, setter, getter);
    copy->SetPower(power);
    return copy;
}

void WeaponStatelessAggregationProperty::FirstApply(Heroes::WeaponSystem& weapons, Engine::GameObject* source,
                                                    Engine::GameObject* target, float power) {
    Base::FirstApply(weapons, source, target, power);
    // The handler keeps a bare `this`, so the subscription must not outlive this property.
    weaponChange.Subscribe(
        weapons, &Heroes::WeaponSystem::WeaponChanged,
        [this](const Heroes::Weapon&, Heroes::WeaponAbstractAction*) { ComponentOnWeaponChanged(); });
}

void WeaponStatelessAggregationProperty::Deactivate(Heroes::WeaponSystem& weapons) {
    Base::Deactivate(weapons);
    weaponChange.Unsubscribe();
}

}  // namespace Quornix::Effects
