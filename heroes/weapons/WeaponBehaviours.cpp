/*
 * Turns the catalogue's choice for a weapon into a new action and a new aiming system, both owned
 * by the caller. Neither factory returns null, and WeaponSystem relies on this by using the
 * results without a check. The objects come back uninitialised: the action still needs
 * InitByWeaponData and the aiming system its Init.
 */
#include "heroes/weapons/WeaponBehaviours.h"

#include "heroes/aiming/GunAimingSystem.h"
#include "heroes/weapons/ElectroActions.h"
#include "heroes/weapons/ExplosionWeaponAction.h"
#include "heroes/weapons/GunActions.h"
#include "heroes/weapons/MeleeAction.h"

namespace Quornix::Heroes {

using A = WeaponActionType;

std::unique_ptr<WeaponAbstractAction> WeaponBehaviours::MakeAction(const WeaponActionChoice& choice) {
    switch (choice.type) {
        case A::ShotGunAction:
            return std::make_unique<ShotGunAction>();
        case A::MeleeAction:
            return std::make_unique<MeleeAction>();
        case A::BaseGunAction:
            return std::make_unique<BaseGunAction>();
        case A::ElectroChargeAction:
            return std::make_unique<ElectroChargeAction>();
        case A::ElectroRailGunAction:
            return std::make_unique<ElectroRailGunAction>();
        case A::ElectroChainAction:
            return std::make_unique<ElectroChainAction>();
        case A::GrenadeLauncherAction:
            return std::make_unique<GrenadeLauncherAction>(choice.projectilesPerShot);
        case A::ProjectileLauncherAction:
            return std::make_unique<ProjectileLauncherAction>();
        // Leaves the switch for the return below, which also serves a value that matches no case.
        // With no default label, compilers can warn when a new enumerator is not handled here.
        case A::ExplosionWeaponAction:
            break;
    }
    return std::make_unique<ExplosionWeaponAction>();
}

std::unique_ptr<AimingSystem> WeaponBehaviours::MakeAimingSystem(const AimingSystemChoice& choice) {
    switch (choice.type) {
        case AimingSystemType::AccumulationAimingSystem:
            // The hold time is the only setting taken from the choice besides its type.
            return std::make_unique<AccumulationAimingSystem>(choice.holdTime);
        case AimingSystemType::GrenadeAimingSystem:
            return std::make_unique<GrenadeAimingSystem>();
        case AimingSystemType::GunAimingSystem:
            return std::make_unique<GunAimingSystem>();
        case AimingSystemType::ElectroAimingSystem:
            return std::make_unique<ElectroAimingSystem>();
        // Melee shares the final return with values that match no case.
        case AimingSystemType::MeleeAimingSystem:
            break;
    }
    return std::make_unique<MeleeAimingSystem>();
}

}  // namespace Quornix::Heroes
