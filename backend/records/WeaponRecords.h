/*
 * Describes weapons as data records: the traits of the weapon itself sit in one record, the damage
 * and power numbers of a level in another, and a relation type joins the pair. The two models name
 * each other through their base templates. Each of them passes its members to a visitor in its
 * static Fields template, so a member that is not listed there stays unseen by the visitor.
 * FullName also serves as the key for looking up the data version of a record type.
 */
#pragma once
#include <cstdint>
#include <string_view>

#include "backend/records/Json.h"
#include "backend/records/Repository.h"

namespace VantrelLab::Nivorn {

// How a hero holds a weapon.
enum class Grip : std::int32_t {
    Empty = 0,
    OnehandFirearms = 1,
    TwohandFirearms = 2,
    Spear = 3,
    HandGrenade = 4,
    Melee = 5,
    GrenadeLauncher = 6,
};
// Names and numbers repeat the enumerators of Grip; a grip added there needs its row here too,
// with the same number.
constexpr auto DescribeEnum(Grip) {
    return MakeEnumTable("VantrelLab.Nivorn.Grip", {{"Empty", 0},
                                                    {"OnehandFirearms", 1},
                                                    {"TwohandFirearms", 2},
                                                    {"Spear", 3},
                                                    {"HandGrenade", 4},
                                                    {"Melee", 5},
                                                    {"GrenadeLauncher", 6}});
}

namespace Weapons {

// Declared ahead because the item model passes this type to its base before the type is defined.
struct WeaponLevelModel;

struct WeaponItemModel : Repository::RepositoryItemModelOf<WeaponItemModel, WeaponLevelModel> {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Weapons.WeaponItemModel";

    bool IsSpecial = false;
    Nivorn::Grip Grip = Nivorn::Grip::Empty;
    float Distance = 0;
    float TargetWidth = 0;
    float SpeedBoost = 0;
    float ExplosionTargetRadius = 0;
    float ExplosionDamageRadius = 0;
    float TrackingTime = 0;
    float FireRate = 0;
    float ExplosionTimer = 0;
    float SubTargetDistance = 0;
    float SubTargetFireRate = 0;
    float BonusDamageBuildInTime = 0;
    float BonusDamageStep = 0;
    float BonusDamageMax = 0;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        // The inherited members come first; this Fields hides the base's, so without the call they
        // would not be visited.
        RepositoryItemModelOf::Fields(self, v);
        NIVORN_FIELD(IsSpecial);
        NIVORN_FIELD(Grip);
        NIVORN_FIELD(Distance);
        NIVORN_FIELD(TargetWidth);
        NIVORN_FIELD(SpeedBoost);
        NIVORN_FIELD(ExplosionTargetRadius);
        NIVORN_FIELD(ExplosionDamageRadius);
        NIVORN_FIELD(TrackingTime);
        NIVORN_FIELD(FireRate);
        NIVORN_FIELD(ExplosionTimer);
        NIVORN_FIELD(SubTargetDistance);
        NIVORN_FIELD(SubTargetFireRate);
        NIVORN_FIELD(BonusDamageBuildInTime);
        NIVORN_FIELD(BonusDamageStep);
        NIVORN_FIELD(BonusDamageMax);
    }
};

struct WeaponLevelModel : Repository::RepositoryLevelModelOf<WeaponItemModel, WeaponLevelModel> {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Weapons.WeaponLevelModel";

    float Damage = 0;
    float SubTargetDamage = 0;
    std::int32_t PowerLevel = 0;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        RepositoryLevelModel::Fields(self, v);
        NIVORN_FIELD(Damage);
        NIVORN_FIELD(SubTargetDamage);
        NIVORN_FIELD(PowerLevel);
    }
};

struct WeaponProfileRelation : Repository::RepositoryProfileRelationOf<WeaponItemModel, WeaponLevelModel> {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Weapons.WeaponProfileRelation";
};

}  // namespace Weapons
}  // namespace VantrelLab::Nivorn
