/*
 * Ties one handler to the damage event of the weapon system's current action.
 */
#include "effects/WeaponDamageSubscription.h"

#include "heroes/weapons/WeaponSystem.h"

namespace Quornix::Effects {

bool WeaponDamageSubscription::Subscribe(Heroes::WeaponSystem& weapons, Handler handler) {
    // Comes before the null check, so a failed call also leaves no earlier subscription connected.
    Unsubscribe();
    Heroes::WeaponAbstractAction* current = weapons.Action();
    if (!current) return false;
    connection = current->DamageApplied.Connect(std::move(handler));
    return true;
}

}  // namespace Quornix::Effects
