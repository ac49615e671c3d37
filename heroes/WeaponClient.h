/*
 * Holds the weapon data the client itself supplies; the defaults make a row without grenade
 * settings read as no activation and a push force of 7.
 */
#pragma once
#include <string>

#include "heroes/WeaponEnums.h"

namespace Quornix::Heroes {

// One row of the client weapon table.
struct WeaponClient {
    static constexpr float DefaultPushForce = 7;

    std::string WeaponTemplate;
    WeaponAttackLogic AttackLogic = WeaponAttackLogic::None;
    Heroes::DamageType DamageType = Heroes::DamageType::None;
    GrenadeActivateTypes GrenadeActivateType = GrenadeActivateTypes::None;
    float GrenadePushForce = DefaultPushForce;
};

}  // namespace Quornix::Heroes
