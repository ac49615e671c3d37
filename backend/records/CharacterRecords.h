/*
 * Describes heroes: the item with its ultimate and allowed weapons, the values for each level, the
 * player's relation to a hero, and the choice of first hero. Item and level types are tied
 * together through shared repository templates that take both as parameters. Members reach a
 * visitor through Fields, with the inherited ones first.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "backend/records/Json.h"
#include "backend/records/Repository.h"
#include "backend/records/WeaponRecords.h"

namespace VantrelLab::Nivorn {

enum class BloodColor : std::int32_t { Red = 0, Black = 1, Green = 2 };
// The table must list the same numbers as the enum; the argument serves only to select this
// overload.
constexpr auto DescribeEnum(BloodColor) {
    return MakeEnumTable("VantrelLab.Nivorn.BloodColor", {{"Red", 0}, {"Black", 1}, {"Green", 2}});
}

namespace Characters {

// One allowed pairing of hero and weapon.
struct CharacterWeaponRelation {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Characters.CharacterWeaponRelation";

    Guid CharacterId;
    Guid WeaponId;

    // Declaring the two-id constructor removes the implicit default one, so it is asked for here
    // to allow an empty record that is filled later.
    CharacterWeaponRelation() = default;
    CharacterWeaponRelation(const Guid& characterId, const Guid& weaponId)
        : CharacterId(characterId), WeaponId(weaponId) {}

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        NIVORN_FIELD(CharacterId);
        NIVORN_FIELD(WeaponId);
    }
};

// The item's base names the level type before it is defined, and the level's base names the item,
// so one of them has to be declared ahead.
struct CharacterLevelModel;

struct CharacterItemModel : Repository::RepositoryItemModelOf<CharacterItemModel, CharacterLevelModel> {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Characters.CharacterItemModel";

    // The id is optional and the weapon pointer may be null; the two are separate members, and
    // setting one does not set the other.
    std::optional<Guid> UltimateWeaponId;
    std::shared_ptr<Weapons::WeaponItemModel> UltimateWeapon;
    // None or empty: the hero may carry no weapon.
    RecordCollection<CharacterWeaponRelation> AvailableWeapons;
    // The member has the same name as its type, so the type is written with its namespace; the
    // bare name would mean the member inside this struct.
    Nivorn::BloodColor BloodColor = Nivorn::BloodColor::Red;
    float UltimateTicksInterval = 0;
    float UltimateRecoveryBySecond = 0;
    std::int32_t UltimateRecoveryByMurder = 0;
    float UltimateDistance = 0;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        RepositoryItemModelOf::Fields(self, v);
        NIVORN_FIELD(UltimateWeaponId);
        NIVORN_FIELD(UltimateWeapon);
        NIVORN_FIELD(AvailableWeapons);
        NIVORN_FIELD(BloodColor);
        NIVORN_FIELD(UltimateTicksInterval);
        NIVORN_FIELD(UltimateRecoveryBySecond);
        NIVORN_FIELD(UltimateRecoveryByMurder);
        NIVORN_FIELD(UltimateDistance);
    }
};

struct CharacterLevelModel : Repository::RepositoryLevelModelOf<CharacterItemModel, CharacterLevelModel> {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Characters.CharacterLevelModel";

    std::int32_t CharacterHP = 0;
    // 0 or less: the ulta keeps the normal health.
    std::int32_t UltimateHP = 0;
    std::int32_t UltimateDamage = 0;
    float UltimateDuration = 0;
    std::int32_t PowerLevel = 0;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        RepositoryLevelModel::Fields(self, v);
        NIVORN_FIELD(CharacterHP);
        NIVORN_FIELD(UltimateHP);
        NIVORN_FIELD(UltimateDamage);
        NIVORN_FIELD(UltimateDuration);
        NIVORN_FIELD(PowerLevel);
    }
};

// Adds no members, so the inherited Fields is enough. A member added here would need a Fields of
// its own that calls the base list first.
struct CharacterProfileRelation
    : Repository::RepositoryProfileRelationOf<CharacterItemModel, CharacterLevelModel> {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Characters.CharacterProfileRelation";
};

struct CharactersSettings {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Characters.CharactersSettings";

    // None means that no first hero is set, which differs from holding a default Guid.
    std::optional<Guid> FirstCharacterID;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        NIVORN_FIELD(FirstCharacterID);
    }
};

}  // namespace Characters
}  // namespace VantrelLab::Nivorn
