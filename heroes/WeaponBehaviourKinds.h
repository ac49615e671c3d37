#pragma once

namespace Quornix::Heroes {

// Which weapon action, aiming system and sight an attack logic gets. The weapon system builds the
// objects from these.
enum class WeaponActionType {
    ExplosionWeaponAction,
    ShotGunAction,
    MeleeAction,
    BaseGunAction,
    ElectroChargeAction,
    ElectroRailGunAction,
    ElectroChainAction,
    GrenadeLauncherAction,
    ProjectileLauncherAction
};
enum class AimingSystemType {
    GrenadeAimingSystem,
    GunAimingSystem,
    MeleeAimingSystem,
    ElectroAimingSystem,
    AccumulationAimingSystem
};
enum class SightType { None, GunSight, GrenadeDisc };

struct WeaponActionChoice {
    WeaponActionType type = WeaponActionType::ExplosionWeaponAction;
    // Throw angle in degrees of the thrown and launched weapons; 0 for the others.
    float throwAngle = 0;
    // Projectiles per shot of the volley launcher.
    int projectilesPerShot = 1;
    bool operator==(const WeaponActionChoice&) const = default;
};

struct AimingSystemChoice {
    AimingSystemType type = AimingSystemType::MeleeAimingSystem;
    // Hold-to-aim time of the accumulation system.
    float holdTime = 0;
    bool operator==(const AimingSystemChoice&) const = default;
};

}  // namespace Quornix::Heroes
