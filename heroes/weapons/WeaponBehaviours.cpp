#include "heroes/weapons/WeaponBehaviours.h"

#include "heroes/aiming/GunAimingSystem.h"
#include "heroes/weapons/ElectroActions.h"
#include "heroes/weapons/ExplosionWeaponAction.h"
#include "heroes/weapons/GunActions.h"
#include "heroes/weapons/MeleeAction.h"

namespace Quornix::Heroes {

using L = WeaponAttackLogic;

std::unique_ptr<WeaponAbstractAction> WeaponBehaviours::GetAction(int weaponID) {
    switch (WeaponsStaticLib::GetAttackLogicById(weaponID)) {
        case L::ShotGun:
            return std::make_unique<ShotGunAction>();
        case L::Melee:
            return std::make_unique<MeleeAction>();
        case L::GenericGun:
            return std::make_unique<BaseGunAction>();
        case L::ElectroCharge:
            return std::make_unique<ElectroChargeAction>();
        case L::ElectroRailGun:
            return std::make_unique<ElectroRailGunAction>();
        case L::ElectroChain:
            return std::make_unique<ElectroChainAction>();
        case L::SuperGrenadeLouncher:
            return std::make_unique<GrenadeLauncherAction>(GRENADES_PER_SUPER_LAUNCHER_SHOT);
        case L::ProjectileLauncher:
            return std::make_unique<ProjectileLauncherAction>();
        default:
            return std::make_unique<ExplosionWeaponAction>();
    }
}

std::unique_ptr<AimingSystem> WeaponBehaviours::GetAimingSystem(int weaponID) {
    const L logic = WeaponsStaticLib::GetAttackLogicById(weaponID);
    if (logic == L::ElectroRailGun)
        return std::make_unique<AccumulationAimingSystem>(
            WeaponsStaticLib::GetWeapon(weaponID, 0).TrackingTime());
    if (WeaponsStaticLib::IsWeaponExplode(logic)) return std::make_unique<GrenadeAimingSystem>();
    if (WeaponsStaticLib::IsWeaponShoot(logic)) return std::make_unique<GunAimingSystem>();
    if (WeaponsStaticLib::IsWeaponElectric(logic)) return std::make_unique<ElectroAimingSystem>();
    return std::make_unique<MeleeAimingSystem>();
}

}  // namespace Quornix::Heroes
