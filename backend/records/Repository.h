/*
 * Defines the records that heroes and weapons share: the catalogue item, its level rows and a
 * player's ownership of an item, with the two enums that classify them. Each of the three comes as
 * a plain base with the common fields and a template ending in Of, to which the concrete item and
 * level types are given. Fields functions chain to the base first, so base members reach the
 * visitor before derived ones. A relation names its item and level by id, and its template form
 * adds pointers to the records themselves.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "backend/records/Json.h"
#include "backend/records/TemporaryEffectRecords.h"

namespace VantrelLab::Nivorn {

// Class of a hero or weapon; also the key of a hero slot.
enum class ClassCategory : std::int32_t {
    None = 0,
    Firearm = 1,
    Melee = 2,
    Expolde = 3,
    Electro = 4,
    Pyro = 5
};
// Rows must match the enumerators above in both name and number; the compiler does not compare the
// two lists.
constexpr auto DescribeEnum(ClassCategory) {
    return MakeEnumTable(
        "VantrelLab.Nivorn.ClassCategory",
        {{"None", 0}, {"Firearm", 1}, {"Melee", 2}, {"Expolde", 3}, {"Electro", 4}, {"Pyro", 5}});
}

// The numbers are written out because the table below repeats them; reordering the enumerators
// must not shift the values. TicketsPriceNotFound puts a rarity into its message by name, through
// EnumName.
enum class RarityLevel : std::int32_t { Simple = 0, Middle = 1, Epic = 2, Special = 3 };
constexpr auto DescribeEnum(RarityLevel) {
    return MakeEnumTable("VantrelLab.Nivorn.RarityLevel",
                         {{"Simple", 0}, {"Middle", 1}, {"Epic", 2}, {"Special", 3}});
}

// Base of every record that belongs to one player's profile.
struct ProfileProperty {
    virtual ~ProfileProperty() = default;

protected:
    // Being protected, the constructor allows this type only as a base. The virtual destructor
    // lets a derived record be deleted through a pointer to it.
    ProfileProperty() = default;

public:
    // Deliberately does nothing: it lets a derived Fields call its base in the usual way although
    // there are no members to visit.
    template <class Self, class V>
    static void Fields(Self&, V&) {}
};

namespace Repository {

// Base of every catalogue item (hero or weapon).
struct RepositoryItemModel {
    virtual ~RepositoryItemModel() = default;

protected:
    RepositoryItemModel() = default;

public:
    Guid Id;
    // Text can be null, and ToString below turns a null Name into an empty string.
    Text OriginId;
    Text ClientScriptId;
    Text Name;
    Text LocalizationKeyPrefix;
    RarityLevel Rarity = RarityLevel::Simple;
    std::int32_t AccessTier = 0;
    ClassCategory Category = ClassCategory::None;

    // The item's name.
    virtual std::string ToString() const { return Name.value_or(""); }

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        NIVORN_FIELD(Id);
        NIVORN_FIELD(OriginId);
        NIVORN_FIELD(ClientScriptId);
        NIVORN_FIELD(Name);
        NIVORN_FIELD(LocalizationKeyPrefix);
        NIVORN_FIELD(Rarity);
        NIVORN_FIELD(AccessTier);
        NIVORN_FIELD(Category);
    }
};

// TItem appears in no member; it makes each pair of item and level a type of its own.
template <class TItem, class TLevel>
struct RepositoryItemModelOf : RepositoryItemModel {
    RecordCollection<TLevel> Levels;
    RecordCollection<Weapons::TemporaryEffectItemModel> TemporaryEffect;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        // Called with the derived object, so Self is the derived type and the base's members are
        // reached through it.
        RepositoryItemModel::Fields(self, v);
        NIVORN_FIELD(Levels);
        NIVORN_FIELD(TemporaryEffect);
    }
};

// Base of every level row.
struct RepositoryLevelModel {
    virtual ~RepositoryLevelModel() = default;

protected:
    RepositoryLevelModel() = default;

public:
    Guid Id;
    // Optional, so a level row can exist without a link to its item, unlike a relation's ItemId,
    // which is a plain Guid.
    std::optional<Guid> ItemId;
    std::int32_t LevelNumber = 0;

    // "lvl " and the level number.
    virtual std::string ToString() const { return "lvl " + std::to_string(LevelNumber); }

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        NIVORN_FIELD(Id);
        NIVORN_FIELD(ItemId);
        NIVORN_FIELD(LevelNumber);
    }
};

// Adds no members, so the inherited Fields already covers the whole record.
template <class TItem, class TLevel>
struct RepositoryLevelModelOf : RepositoryLevelModel {};

// One owned hero or weapon of a player.
struct RepositoryProfileRelation : ProfileProperty {
    Guid ItemId;
    Guid LevelId;
    // Held here as well as on the item, so it can be read while the Item pointer of the derived
    // template is null.
    ClassCategory Category = ClassCategory::None;
    std::int32_t AcquireOrder = 0;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        ProfileProperty::Fields(self, v);
        NIVORN_FIELD(ItemId);
        NIVORN_FIELD(LevelId);
        NIVORN_FIELD(Category);
        NIVORN_FIELD(AcquireOrder);
    }
};

template <class TItem, class TLevel>
struct RepositoryProfileRelationOf : RepositoryProfileRelation {
    // Both pointers start null, and the ids in the base stand on their own. Setting a pointer does
    // not update its id, nor the other way round.
    std::shared_ptr<TItem> Item;
    std::shared_ptr<TLevel> Level;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        RepositoryProfileRelation::Fields(self, v);
        NIVORN_FIELD(Item);
        NIVORN_FIELD(Level);
    }
};

}  // namespace Repository
}  // namespace VantrelLab::Nivorn
