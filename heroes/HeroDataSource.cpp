/*
 * Turns catalogue rows into the plain structs the hero works with and fills gaps with usable
 * defaults. A function set for a query replaces the catalogue wholly: when it finds nothing, the
 * answer is the default and not the catalogue's row. Skin checks build on the skin query, so a
 * replaced skin function also changes which paths are accepted.
 */
#include "heroes/HeroDataSource.h"

#include <cmath>

#include "data/CharsStaticLib.h"
#include "data/UserData.h"
#include "heroes/WeaponsStaticLib.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/Log.h"

namespace Quornix::Heroes {

const char* BloodColorName(BloodColor color) {
    switch (color) {
        case BloodColor::Red:
            return "Red";
        case BloodColor::Black:
            return "Black";
        case BloodColor::Green:
            return "Green";
    }
    // Reached by a number outside the enum, which the casts from catalogue values below can
    // produce; green is also the level row's default.
    return "Green";
}

HeroDataSource& HeroDataSource::Get() {
    return Engine::AppStatic<HeroDataSource>::Get();
}

std::optional<int> HeroDataSource::AccountLevel() const {
    if (accountLevel) return accountLevel();
    return Data::UserData::CurrentLevel();
}

HeroDataSource::CharacterLevel HeroDataSource::Character(int characterId, int level) const {
    if (characterLevel) {
        if (auto row = characterLevel(characterId, level)) return *row;
    } else if (auto row = Data::CharsStaticLib::FindLevelModelByIDandLevel(characterId, level)) {
        CharacterLevel out;
        // The health test further down covers catalogue rows only; a row from the function is
        // returned as it is.
        out.CharacterHP = static_cast<float>(row->CharacterHP);
        out.UltimateHP = static_cast<float>(row->UltimateHP);
        if (auto blood = Data::CharsStaticLib::GetBloodColor(characterId))
            out.bloodColor = static_cast<BloodColor>(static_cast<int>(*blood));
        // A row without health would make a hero that dies of any hit and divides by zero in its looks.
        if (out.CharacterHP > 0) return out;
    }
    // Both a missing row and a catalogue row without health end here, and the hero gets 100
    // health, no ulta health and green blood.
    Engine::Log::Warning("[Hero] no level row for character " + std::to_string(characterId) + " level " +
                         std::to_string(level) + "; default health");
    return {};
}

BloodColor HeroDataSource::Blood(int characterId) const {
    // Every level of a character bleeds alike; a function in place of the catalogue gives it on its rows.
    if (characterLevel) {
        if (auto row = characterLevel(characterId, 0)) return row->bloodColor;
    } else if (auto blood = Data::CharsStaticLib::GetBloodColor(characterId)) {
        return static_cast<BloodColor>(static_cast<int>(*blood));
    }
    return CharacterLevel{}.bloodColor;
}

std::string HeroDataSource::Skin(int characterId) const {
    std::string path =
        skinTemplate ? skinTemplate(characterId) : Data::CharsStaticLib::GetSkinName(characterId);
    // An empty path from either source becomes the default skin, so callers get a path they can
    // look up.
    return path.empty() ? std::string(DefaultSkinTemplate) : path;
}

bool HeroDataSource::IsSkin(std::string_view path) const {
    if (path == DefaultSkinTemplate) return true;
    for (std::string_view replacement : ReplacementSkins)
        if (path == replacement) return true;
    // The fixed paths are compared first because this walk asks for the skin of each catalogue
    // character until one matches.
    for (const auto& c : Data::CharsStaticLib::_charsDictionary())
        if (Skin(c.CharID) == path) return true;
    return false;
}

HeroDataSource::WeaponRow HeroDataSource::Weapon(int weaponId) const {
    if (weapon) {
        if (auto row = weapon(weaponId)) return *row;
        // The default row still has a speed factor of 1 and a push force of 7, so an unknown
        // weapon does not stop its bearer.
        return {};
    }
    const Heroes::Weapon& w = WeaponsStaticLib::GetWeapon(weaponId, 0);
    WeaponRow row;
    // A negative, infinite or NaN factor becomes 1, while 0 is kept: -0.5 gives 1 and 0 gives 0.
    row.speedBoost = std::isfinite(w.SpeedFactor()) && w.SpeedFactor() >= 0 ? w.SpeedFactor() : 1;
    // Cast by number, so DamageKind must keep the same values as the catalogue's damage types.
    row.damageType =
        static_cast<DamageKind>(static_cast<int>(WeaponsStaticLib::GetDamageTypeByWeaponID(weaponId)));
    row.grip = static_cast<int>(w.GripType());
    row.fireRate = w.RateOfFire();
    row.meleeAttackLogic = w.WeaponType() == WeaponAttackLogic::Melee;
    row.damageRadius = w.ExplosionDamageRadius();
    row.grenadePushForce = w.ExplosionExplosionForce();
    row.electric = WeaponsStaticLib::IsWeaponElectric(w.WeaponType());
    row.explosive = WeaponsStaticLib::IsWeaponExplode(w.WeaponType());
    // Equal to the attack logic for catalogue weapons; a function in place of the catalogue may
    // set the two apart.
    row.melee = row.meleeAttackLogic;
    return row;
}

}  // namespace Quornix::Heroes
