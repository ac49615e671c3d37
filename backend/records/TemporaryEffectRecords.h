/*
 * Models temporary effects as a graph of plain records, plus the enums that classify them. An
 * effect holds properties and per-level figures; a property holds its own levels and may point to
 * a damage-over-time record or to another effect, which is where the nesting comes from. Links to
 * a damage-over-time record or a nested effect come as an optional id next to a shared pointer,
 * and nothing here keeps the two in step. Each enum has a DescribeEnum overload giving its names
 * and numbers, and each record has a Fields template that offers its members to a visitor in
 * declared order.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "backend/records/Json.h"

namespace VantrelLab::Nivorn {

// Numbers without a name are read and kept as they are.
enum class Conditions : std::int32_t {
    // These are single codes, not flags to combine: Shock is 9, which is also PowerUp 8 plus Stun
    // 1, and Fragility is 11, which is also 8 plus 2 plus 1. Compare whole values and never test
    // bits. Numbers such as 3, 10 or 16 have no name.
    None = 0,
    Stun = 1,
    Fear = 2,
    Run = 4,
    PowerUp = 8,
    Shock = 9,
    Fragility = 11,
    Dancing = 12,
    Contusion = 13,
    // The same spelling appears as a string in the table below, and the compiler does not check
    // one against the other, so rename both together.
    DemonSwotd = 14,
    Healing = 15,
    MinigunPowerUp = 18,
};
// The parameter has no name because just its type matters: it picks the overload for this enum.
// The table repeats the enumerators by hand, so adding or renumbering one above needs the same
// change here, or names and numbers drift apart.
constexpr auto DescribeEnum(Conditions) {
    return MakeEnumTable("VantrelLab.Nivorn.Conditions", {{"None", 0},
                                                          {"Stun", 1},
                                                          {"Fear", 2},
                                                          {"Run", 4},
                                                          {"PowerUp", 8},
                                                          {"Shock", 9},
                                                          {"Fragility", 11},
                                                          {"Dancing", 12},
                                                          {"Contusion", 13},
                                                          {"DemonSwotd", 14},
                                                          {"Healing", 15},
                                                          {"MinigunPowerUp", 18}});
}

// The number 4 is skipped, so Heal is 5; do not use the value as an index into a list of the five
// names.
enum class DoTAdditionalEffect : std::int32_t { None = 0, Burn = 1, Bleed = 2, Toxin = 3, Heal = 5 };
constexpr auto DescribeEnum(DoTAdditionalEffect) {
    return MakeEnumTable("VantrelLab.Nivorn.DoTAdditionalEffect",
                         {{"None", 0}, {"Burn", 1}, {"Bleed", 2}, {"Toxin", 3}, {"Heal", 5}});
}

// There is no None entry. Zero is Time, which is also what EndEffectBy starts with in a new
// effect.
enum class EndBy : std::int32_t { Time = 0, HitCount = 1 };
constexpr auto DescribeEnum(EndBy) {
    return MakeEnumTable("VantrelLab.Nivorn.EndBy", {{"Time", 0}, {"HitCount", 1}});
}

enum class PropertyCall : std::int32_t { None = 0, Start = 1, Finish = 2 };
constexpr auto DescribeEnum(PropertyCall) {
    return MakeEnumTable("VantrelLab.Nivorn.PropertyCall", {{"None", 0}, {"Start", 1}, {"Finish", 2}});
}

// Zero is a real choice, HitValue, so an effect whose StackGain was left at its default looks the
// same as one that was set to HitValue.
enum class StackGain : std::int32_t { HitValue = 0, Hit = 1, Kill = 2, Death = 3, DoTEnd = 4, Ultimate = 5 };
constexpr auto DescribeEnum(StackGain) {
    return MakeEnumTable(
        "VantrelLab.Nivorn.StackGain",
        {{"HitValue", 0}, {"Hit", 1}, {"Kill", 2}, {"Death", 3}, {"DoTEnd", 4}, {"Ultimate", 5}});
}

// As with StackGain, zero is a real choice: an effect that was given no target reads as Enemy.
enum class Target : std::int32_t {
    Enemy = 0,
    Myself = 1,
    AreaEnemy = 2,
    AreaAlly = 3,
    SphereEnemyExit = 4,
    SphereAllyExit = 5,
    OneTimeSphereAroundMe_Enemy = 6,
    OneTimeSphereAroundMe_Ally = 7,
};
constexpr auto DescribeEnum(Target) {
    return MakeEnumTable("VantrelLab.Nivorn.Target", {{"Enemy", 0},
                                                      {"Myself", 1},
                                                      {"AreaEnemy", 2},
                                                      {"AreaAlly", 3},
                                                      {"SphereEnemyExit", 4},
                                                      {"SphereAllyExit", 5},
                                                      {"OneTimeSphereAroundMe_Enemy", 6},
                                                      {"OneTimeSphereAroundMe_Ally", 7}});
}

enum class TargetZone : std::int32_t {
    None = 0,
    FireZone = 1,
    SandStorm = 2,
    HealingZone = 3,
    DanceZone = 4,
    FireExplosionDot = 5,
};
constexpr auto DescribeEnum(TargetZone) {
    return MakeEnumTable("VantrelLab.Nivorn.TargetZone", {{"None", 0},
                                                          {"FireZone", 1},
                                                          {"SandStorm", 2},
                                                          {"HealingZone", 3},
                                                          {"DanceZone", 4},
                                                          {"FireExplosionDot", 5}});
}

// Names shared with the other enums do not share numbers: Stun is 9 here, 1 in Conditions and 10
// in TemporaryEffectProperty. Map between them by name; a cast would compile and give a different
// meaning, for example icon 9 becoming Shock as a condition.
enum class TemporaryEffectIcon : std::int32_t {
    None = 0,
    Electroshock = 1,
    Fear = 2,
    Fire = 3,
    Fragility = 4,
    Poison = 5,
    PowerUp = 6,
    Run = 7,
    Speed = 8,
    Stun = 9,
    Trauma = 10,
    Vampire = 11,
    Bleeding = 12,
};
constexpr auto DescribeEnum(TemporaryEffectIcon) {
    return MakeEnumTable("VantrelLab.Nivorn.TemporaryEffectIcon", {{"None", 0},
                                                                   {"Electroshock", 1},
                                                                   {"Fear", 2},
                                                                   {"Fire", 3},
                                                                   {"Fragility", 4},
                                                                   {"Poison", 5},
                                                                   {"PowerUp", 6},
                                                                   {"Run", 7},
                                                                   {"Speed", 8},
                                                                   {"Stun", 9},
                                                                   {"Trauma", 10},
                                                                   {"Vampire", 11},
                                                                   {"Bleeding", 12}});
}

// Numbers run without gaps from 0 to 22. Opposites such as SpeedUp and SpeedDown are separate
// entries, so the direction of a change is held in the property kind as well as in any value
// stored beside it.
enum class TemporaryEffectProperty : std::int32_t {
    None = 0,
    Damage = 1,
    Heal = 2,
    Vampirism = 3,
    Fragility = 4,
    Resistance = 5,
    SpeedUp = 6,
    SpeedDown = 7,
    PowerUp = 8,
    PowerDown = 9,
    Stun = 10,
    AttackSpeedUp = 11,
    AttackSpeedDown = 12,
    DistanceUp = 13,
    DistanceDown = 14,
    DoT = 15,
    Temporary = 16,
    TargetingZoneUp = 17,
    TargetingZoneDown = 18,
    ExplosionRadiusUp = 19,
    ReduceAimTime = 20,
    AutoAim = 21,
    DisablePlayerInput = 22,
};
constexpr auto DescribeEnum(TemporaryEffectProperty) {
    return MakeEnumTable("VantrelLab.Nivorn.TemporaryEffectProperty", {{"None", 0},
                                                                       {"Damage", 1},
                                                                       {"Heal", 2},
                                                                       {"Vampirism", 3},
                                                                       {"Fragility", 4},
                                                                       {"Resistance", 5},
                                                                       {"SpeedUp", 6},
                                                                       {"SpeedDown", 7},
                                                                       {"PowerUp", 8},
                                                                       {"PowerDown", 9},
                                                                       {"Stun", 10},
                                                                       {"AttackSpeedUp", 11},
                                                                       {"AttackSpeedDown", 12},
                                                                       {"DistanceUp", 13},
                                                                       {"DistanceDown", 14},
                                                                       {"DoT", 15},
                                                                       {"Temporary", 16},
                                                                       {"TargetingZoneUp", 17},
                                                                       {"TargetingZoneDown", 18},
                                                                       {"ExplosionRadiusUp", 19},
                                                                       {"ReduceAimTime", 20},
                                                                       {"AutoAim", 21},
                                                                       {"DisablePlayerInput", 22}});
}

namespace Weapons {

// An effect refers to both of these types before they are defined, and a property points back to
// an effect, so no order of definitions could do without a forward declaration. Keep them ahead of
// TemporaryEffectItemModel.
struct TemporaryEffectPropertyItemModel;
struct DamageOverTimeItemModel;

// The figures of one effect at one level. LevelNumber travels with the row, and nothing here ties
// it to the row's place in the Levels collection, so look a level up by number rather than by
// index.
struct TemporaryEffectLevelModel {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Weapons.TemporaryEffectLevelModel";

    Guid Id;
    // Optional, so a row without a parent id differs from one whose id is present but holds a
    // default Guid.
    std::optional<Guid> TemporaryEffectId;
    std::int32_t LevelNumber = 0;
    float LifeTime = 0;
    std::int32_t StacksToActivate = 0;
    float StacksTimer = 0;
    std::int32_t MaxCopyCount = 0;
    std::int32_t HitCountToFinish = 0;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        NIVORN_FIELD(Id);
        NIVORN_FIELD(TemporaryEffectId);
        NIVORN_FIELD(LevelNumber);
        NIVORN_FIELD(LifeTime);
        NIVORN_FIELD(StacksToActivate);
        NIVORN_FIELD(StacksTimer);
        NIVORN_FIELD(MaxCopyCount);
        NIVORN_FIELD(HitCountToFinish);
    }
};

// One effect; its properties may carry further effects, so the graph nests to any depth.
struct TemporaryEffectItemModel {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Weapons.TemporaryEffectItemModel";

    Guid Id;
    // An effect can carry a weapon id, a character id, both or neither; the type does not enforce
    // a choice, so code that needs exactly one has to check.
    std::optional<Guid> RepositoryWeaponItemId;
    std::optional<Guid> RepositoryCharacterItemId;
    Text Name;
    Text LocalizationKeyPrefix;
    Nivorn::Conditions Condition = Nivorn::Conditions::None;
    RecordCollection<TemporaryEffectPropertyItemModel> Properties;
    // The member has the same name as its type, so the type is written with Nivorn:: in front.
    // Unqualified, the name would change its meaning inside the struct once the member is
    // declared. Target and TargetZone below follow the same rule.
    Nivorn::StackGain StackGain = Nivorn::StackGain::HitValue;
    // The id may be present while the pointer below is null, so test the pointer before following
    // it, even when the id is set.
    std::optional<Guid> StackGainDoTEndId;
    // Copying an effect copies the pointer, not the record behind it. A change made through one
    // copy is therefore seen through the other; make a new record first if the copies must differ.
    std::shared_ptr<DamageOverTimeItemModel> StackGainDoTEnd;
    RecordCollection<TemporaryEffectLevelModel> Levels;
    Nivorn::Target Target = Nivorn::Target::Enemy;
    Nivorn::TargetZone TargetZone = Nivorn::TargetZone::None;
    float Radius = 0;
    bool VisualEffect = false;
    bool Animation = false;
    float TemporaryEffectActiveTime = 0;
    Nivorn::EndBy EndEffectBy = Nivorn::EndBy::Time;
    TemporaryEffectIcon Icon = TemporaryEffectIcon::None;

    // As a template, this body is compiled just for the visitors it is used with. By then the
    // property and damage-over-time types, which are merely declared at this point, have to be
    // complete, so code that visits an effect needs this whole header.
    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        NIVORN_FIELD(Id);
        NIVORN_FIELD(RepositoryWeaponItemId);
        NIVORN_FIELD(RepositoryCharacterItemId);
        NIVORN_FIELD(Name);
        NIVORN_FIELD(LocalizationKeyPrefix);
        NIVORN_FIELD(Condition);
        NIVORN_FIELD(Properties);
        NIVORN_FIELD(StackGain);
        NIVORN_FIELD(StackGainDoTEndId);
        NIVORN_FIELD(StackGainDoTEnd);
        NIVORN_FIELD(Levels);
        NIVORN_FIELD(Target);
        NIVORN_FIELD(TargetZone);
        NIVORN_FIELD(Radius);
        NIVORN_FIELD(VisualEffect);
        NIVORN_FIELD(Animation);
        NIVORN_FIELD(TemporaryEffectActiveTime);
        NIVORN_FIELD(EndEffectBy);
        NIVORN_FIELD(Icon);
    }
};

// The value of one property at one level. PropertyValue is a whole number of hundredths: 150
// stands for 1.5 and 5 for 0.05. Divide by 100 in floating point, since integer division would
// turn 150 into 1 and 5 into 0.
struct TemporaryEffectPropertyLevelsModel {
    static constexpr std::string_view FullName =
        "VantrelLab.Nivorn.Weapons.TemporaryEffectPropertyLevelsModel";

    Guid Id;
    // A plain Guid, unlike the optional parent id of an effect's level row, so an id that was
    // never set shows up as a default Guid rather than as an absent value.
    Guid PropertyId;
    std::int32_t LevelNumber = 0;
    // In hundredths.
    std::int32_t PropertyValue = 0;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        NIVORN_FIELD(Id);
        NIVORN_FIELD(PropertyId);
        NIVORN_FIELD(LevelNumber);
        NIVORN_FIELD(PropertyValue);
    }
};

// One level of a damage-over-time record. Its times are floats while DoTValue and Multiplier are
// integers, so convert before combining them if fractions matter.
struct DamageOverTimeLevelModel {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Weapons.DamageOverTimeLevelModel";

    Guid Id;
    Guid DoTId;
    std::int32_t LevelNumber = 0;
    // Two e's on the wire as well; a member "LifeTime" fills nothing here.
    float LifeTimee = 0;
    float TickRate = 0;
    std::int32_t DoTValue = 0;
    std::int32_t Multiplier = 0;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        NIVORN_FIELD(Id);
        NIVORN_FIELD(DoTId);
        NIVORN_FIELD(LevelNumber);
        // The effect's level row spells its own field LifeTime, so code that handles both kinds of
        // level by field name has to treat them separately.
        NIVORN_FIELD(LifeTimee);
        NIVORN_FIELD(TickRate);
        NIVORN_FIELD(DoTValue);
        NIVORN_FIELD(Multiplier);
    }
};

// This is where a branch of the graph ends: the record holds its own levels and no link to an
// effect or property. Both an effect, through StackGainDoTEnd, and a property, through
// PropertyDoT, can refer to it.
struct DamageOverTimeItemModel {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Weapons.DamageOverTimeItemModel";

    Guid Id;
    Text Name;
    DoTAdditionalEffect AdditionalEffect = DoTAdditionalEffect::None;
    TemporaryEffectProperty Property = TemporaryEffectProperty::None;
    bool VisualEffect = false;
    bool Animation = false;
    TemporaryEffectIcon Icon = TemporaryEffectIcon::None;
    RecordCollection<DamageOverTimeLevelModel> Levels;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        NIVORN_FIELD(Id);
        NIVORN_FIELD(Name);
        NIVORN_FIELD(AdditionalEffect);
        NIVORN_FIELD(Property);
        NIVORN_FIELD(VisualEffect);
        NIVORN_FIELD(Animation);
        NIVORN_FIELD(Icon);
        NIVORN_FIELD(Levels);
    }
};

// Defined last because it joins the other types together. Property states the kind, while the two
// id and pointer pairs hold linked records; nothing here checks that the kind agrees with the
// links that are set.
struct TemporaryEffectPropertyItemModel {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Weapons.TemporaryEffectPropertyItemModel";

    Guid Id;
    std::optional<Guid> ParentTemporaryEffectId;
    Text Name;
    TemporaryEffectProperty Property = TemporaryEffectProperty::None;
    std::optional<Guid> PropertyDoTId;
    std::shared_ptr<DamageOverTimeItemModel> PropertyDoT;
    std::optional<Guid> PropertyTemporaryId;
    // This link closes the recursion: effect, Properties, PropertyTemporary, then an effect again.
    // A null pointer ends the descent. Do not point it at an enclosing effect, because a walk that
    // follows the links would then never finish.
    std::shared_ptr<TemporaryEffectItemModel> PropertyTemporary;
    // The default None is a named value of its own, distinct from both Start and Finish.
    PropertyCall Call = PropertyCall::None;
    RecordCollection<TemporaryEffectPropertyLevelsModel> Levels;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        NIVORN_FIELD(Id);
        NIVORN_FIELD(ParentTemporaryEffectId);
        NIVORN_FIELD(Name);
        NIVORN_FIELD(Property);
        NIVORN_FIELD(PropertyDoTId);
        NIVORN_FIELD(PropertyDoT);
        NIVORN_FIELD(PropertyTemporaryId);
        NIVORN_FIELD(PropertyTemporary);
        NIVORN_FIELD(Call);
        NIVORN_FIELD(Levels);
    }
};

}  // namespace Weapons
}  // namespace VantrelLab::Nivorn
