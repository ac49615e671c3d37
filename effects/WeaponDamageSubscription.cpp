#include "effects/WeaponDamageSubscription.h"

#include "heroes/weapons/WeaponSystem.h"

namespace Quornix::Effects {

bool WeaponDamageSubscription::Subscribe(Heroes::WeaponSystem& weapons, Handler handler) {
    Unsubscribe();
    Heroes::WeaponAbstractAction* current = weapons.Action();
    if (!current) return false;
    action = current;
    actionLife = current->LifeToken();
    id = current->DamageApplied.Add(std::move(handler));
    return true;
}

void WeaponDamageSubscription::Unsubscribe() {
    if (Active()) action->DamageApplied.Remove(id);
    action = nullptr;
    actionLife.reset();
    id = 0;
}

bool WeaponDamageSubscription::Active() const {
    return action && !actionLife.expired();
}

}  // namespace Quornix::Effects
