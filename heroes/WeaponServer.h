#pragma once
#include <memory>

#include "backend/records/WeaponRecords.h"

namespace Quornix::Heroes {

// A weapon's numbers at one level, from the backend's record; the defaults stand when no record or no
// level row is found.
struct WeaponServer {
    int WeaponId = 1;
    int WeaponLevel = 1;
    float Damage = 10;
    float RateOfFire = 0;
    float WeaponDistance = 5;
    float TargetWidth = 0;
    float SpeedBoost = 1;
    float ExplosionActivateAfter = 3;
    float ExplosionTargetRadius = 0;
    float ExplosionDamageRadius = 5;
    float SubTargetDistance = 0;
    float SubTargetDamage = 0;
    float SubTargetDamageSpeed = 0;
    float BonusDamageBuildinTime = 0;
    float BonusDamageStep = 0;
    float BonusDamageMax = 0;
    float TrackingTime = 0;
    VantrelLab::Nivorn::Grip GripType = VantrelLab::Nivorn::Grip::Empty;
    VantrelLab::Nivorn::ClassCategory Category = VantrelLab::Nivorn::ClassCategory::None;
    std::shared_ptr<VantrelLab::Nivorn::Weapons::WeaponItemModel> Item;
    std::shared_ptr<VantrelLab::Nivorn::Weapons::WeaponLevelModel> LevelRow;
};

}  // namespace Quornix::Heroes
