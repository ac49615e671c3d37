#pragma once
#include <memory>

#include "heroes/WeaponBehaviourKinds.h"
#include "heroes/aiming/AimingSystem.h"
#include "heroes/weapons/WeaponAbstractAction.h"

namespace Quornix::Heroes {

// Builds the weapon action and the aiming system that the catalogue chose for a weapon id.
struct WeaponBehaviours {
    static std::unique_ptr<WeaponAbstractAction> MakeAction(const WeaponActionChoice& choice);
    static std::unique_ptr<AimingSystem> MakeAimingSystem(const AimingSystemChoice& choice);
};

}  // namespace Quornix::Heroes
