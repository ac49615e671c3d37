/*
 * Listens to the bearer's weapon from FirstApply on and hands the throwable to what it damages
 * through ThrownEffects.
 */
#include "effects/throwers/WeaponThrower.h"

#include "heroes/DamageHandler.h"

namespace Quornix::Effects {

std::shared_ptr<Core::IProperty> WeaponThrower::Clone() const {
    // The throwable is cloned too, so the two throwers share no chain; the copy starts without a
    // subscription.
    auto copy = std::make_shared<WeaponThrower>(
        _throwableProperty ? _throwableProperty->CloneTemporary() : nullptr, recipe);
    copy->SetPower(power);
    return copy;
}

std::string WeaponThrower::ToString() const {
    return IProperty::ToString() + "\n    WeaponThrower: throwable \n" +
           (_throwableProperty ? _throwableProperty->ToString() : std::string()) + "\n";
}

void WeaponThrower::FirstApply(Heroes::WeaponSystem& weapons, Engine::GameObject*, Engine::GameObject*,
                               float) {
    damage.Subscribe(weapons, [this](Heroes::DamageHandler* damaged, float) {
        WeaponAbstractActionOnDamageApplied(damaged);
    });
}

void WeaponThrower::WeaponAbstractActionOnDamageApplied(Heroes::DamageHandler* damaged) {
    if (!damaged) return;
    // Admits does not read the limit for NotCarried, so the 1 only fills the parameter.
    ThrownEffects::Hand(*damaged->gameObject(), _throwableProperty, recipe, ThrowGate::NotCarried, 1,
                        SourceObject());
}

}  // namespace Quornix::Effects
