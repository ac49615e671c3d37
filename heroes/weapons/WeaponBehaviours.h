#pragma once
#include <memory>

#include "heroes/aiming/AimingSystem.h"
#include "heroes/weapons/WeaponAbstractAction.h"

namespace Quornix::Heroes {

// The weapon action and the aiming system of a weapon id, chosen by its attack logic.
struct WeaponBehaviours {
    static constexpr int GRENADES_PER_SUPER_LAUNCHER_SHOT = 4;
    static std::unique_ptr<WeaponAbstractAction> GetAction(int weaponID);
    static std::unique_ptr<AimingSystem> GetAimingSystem(int weaponID);
};

}  // namespace Quornix::Heroes
