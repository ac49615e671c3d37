#pragma once
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Quornix::Heroes {

// Colour of a hero's blood effects.
enum class BloodColor { Red = 0, Black = 1, Green = 2 };
const char* BloodColorName(BloodColor color);

// What the hero reads of the game data: the character's level row, its skin, the weapon's rows and
// the account level. Each query reads the catalogues unless a function is set in its place (tests,
// tools); a missing row gives the defaults below so that a hero still spawns.
struct HeroDataSource {
    struct CharacterLevel {
        float CharacterHP = 100;
        float UltimateHP = 0;
        BloodColor bloodColor = BloodColor::Green;
    };
    // The numbers are the weapon catalogue's damage types.
    enum class DamageKind { None = 0, Melee = 1, Explode = 2, Bullet = 3, Electro = 4, Flame = 5 };
    struct WeaponRow {
        float speedBoost = 1;
        DamageKind damageType = DamageKind::None;
        int grip = 0;
        float fireRate = 0;
        bool meleeAttackLogic = false;
        float damageRadius = 0;
        float grenadePushForce = 7;
        // The hit-effect kinds of the weapon catalogue.
        bool electric = false;
        bool explosive = false;
        bool melee = false;
    };

    std::function<std::optional<CharacterLevel>(int characterId, int level)> characterLevel;
    std::function<std::string(int characterId)> skinTemplate;
    std::function<std::optional<WeaponRow>(int weaponId)> weapon;
    // The account level of the player signed in on this device; none before sign-in.
    std::function<std::optional<int>()> accountLevel;

    static HeroDataSource& Get();

    CharacterLevel Character(int characterId, int level) const;
    // The character's blood colour; the level row's default when the character is unknown.
    BloodColor Blood(int characterId) const;
    std::string Skin(int characterId) const;
    // A skin a hero may be shown in: a character's skin or one of the replacement skins below.
    bool IsSkin(std::string_view path) const;
    WeaponRow Weapon(int weaponId) const;
    std::optional<int> AccountLevel() const;

    static constexpr const char* DefaultSkinTemplate = "Character/Hero";
    // The skins ultas and effects put on a hero in place of its own.
    static constexpr std::array<std::string_view, 4> ReplacementSkins = {
        "Ulta/Mario/Ultimate_BigMario", "Ulta/Cat/Ultimate_Cat", "Ulta/Fin/Ultimate_FinDog",
        "Ulta/Deadpool/hotdog_man"};
};

}  // namespace Quornix::Heroes
