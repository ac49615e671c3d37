#pragma once
#include <memory>
#include <string>

#include "effects/ComponentEventSubscription.h"
#include "effects/core/StatelessAggregationProperty.h"
#include "heroes/weapons/WeaponSystem.h"

namespace Quornix::Effects {

// A multiplier on one value of the bearer's weapon that stops counting at a weapon change: the new weapon
// keeps its own values and the end of the effect leaves it alone.
class WeaponStatelessAggregationProperty final
    : public Core::StatelessAggregationProperty<Heroes::WeaponSystem> {
public:
    using Base = Core::StatelessAggregationProperty<Heroes::WeaponSystem>;
    WeaponStatelessAggregationProperty(Core::Strategy strategy, Setter setter, Getter getter)
        : Base(getter, setter, strategy), getter(getter), setter(setter) {}

    std::shared_ptr<Core::IProperty> Clone() const override;
    std::string ToString() const override { return "WeaponStatelessAggregationProperty"; }

    using Base::Activate;
    using Base::Deactivate;

protected:
    void FirstApply(Heroes::WeaponSystem& weapons, Engine::GameObject* source, Engine::GameObject* target,
                    float power) override;
    void Deactivate(Heroes::WeaponSystem& weapons) override;

private:
    void ComponentOnWeaponChanged() { this->aggregation = 1; }

    Getter getter;
    Setter setter;
    ComponentEventSubscription<Heroes::WeaponSystem, const Heroes::Weapon&, Heroes::WeaponAbstractAction*>
        weaponChange;
};

}  // namespace Quornix::Effects
