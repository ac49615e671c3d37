/*
 * Defines the records for chests: catalogue entries with their card rules, the chests a player
 * holds, the content of an opened chest and the player's place in a chest cycle. A ChestItemModel
 * holds its ChestActionModel rules, while ChestProfileRelation and CycleProfileRelation refer to a
 * ChestItemModel by both Guid and shared pointer. Every record passes its members to a visitor
 * through a static Fields template, so a member left out there stays unknown to whatever walks the
 * record. Each enumeration is paired with a DescribeEnum table that ties its numbers to names.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "backend/records/Json.h"
#include "backend/records/Repository.h"

namespace VantrelLab::Nivorn {

enum class ChestKind : std::int32_t { NotCycled = 0, Cycled = 1, CardPack = 2 };
// The table repeats the enumerators by hand, so the two must change together. A value missing here
// is printed by EnumName as its decimal number and cannot be found by EnumFromName.
constexpr auto DescribeEnum(ChestKind) {
    return MakeEnumTable("VantrelLab.Nivorn.ChestKind", {{"NotCycled", 0}, {"Cycled", 1}, {"CardPack", 2}});
}

namespace Chests {

enum class ChestActionTypes : std::int32_t {
    AddNewCharacterCard = 0,
    AddNewWeaponCard = 1,
    AddExistingCharacterCard = 2,
    AddExistingWeaponCard = 3,
    AddExistingLowest = 4,
    Auto = 5,
};
// Must stay in the namespace of ChestActionTypes, because argument-dependent lookup finds it
// there. EnumFromName tries exact names first and then ignores letter case, so "auto" still gives
// Auto (5).
constexpr auto DescribeEnum(ChestActionTypes) {
    return MakeEnumTable("VantrelLab.Nivorn.Chests.ChestActionTypes", {{"AddNewCharacterCard", 0},
                                                                       {"AddNewWeaponCard", 1},
                                                                       {"AddExistingCharacterCard", 2},
                                                                       {"AddExistingWeaponCard", 3},
                                                                       {"AddExistingLowest", 4},
                                                                       {"Auto", 5}});
}

// One card rule of a chest.
struct ChestActionModel {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Chests.ChestActionModel";

    Guid Id;
    Guid ChestId;
    ChestActionTypes ChestActionType = ChestActionTypes::AddNewCharacterCard;
    ClassCategory Category = ClassCategory::None;
    std::optional<std::int32_t> AcquireOrder;
    RarityLevel Rarity = RarityLevel::Simple;
    std::int32_t CardCount = 0;

    ChestActionModel() = default;
    // Leaves Id and ChestId at their defaults and always sets AcquireOrder, so a rule without an
    // order has to start from the default constructor. cardCount and acquireOrder share a type:
    // swapping them still compiles.
    ChestActionModel(ChestActionTypes chestActionType, RarityLevel rarity, std::int32_t cardCount,
                     ClassCategory category, std::int32_t acquireOrder)
        : ChestActionType(chestActionType),
          Category(category),
          AcquireOrder(acquireOrder),
          Rarity(rarity),
          CardCount(cardCount) {}
    // The rule's content without its identity: Id and ChestId stay empty.
    static ChestActionModel CopyRule(const ChestActionModel& other) {
        ChestActionModel copy;
        copy.ChestActionType = other.ChestActionType;
        copy.Rarity = other.Rarity;
        copy.CardCount = other.CardCount;
        copy.Category = other.Category;
        // Copies the optional itself, so a rule without an order stays without one instead of
        // turning into order 0.
        copy.AcquireOrder = other.AcquireOrder;
        return copy;
    }

    // Self is deduced, so the same list serves const and non-const records. Being static, the
    // function reaches members through self alone.
    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        NIVORN_FIELD(Id);
        NIVORN_FIELD(ChestId);
        NIVORN_FIELD(ChestActionType);
        NIVORN_FIELD(Category);
        NIVORN_FIELD(AcquireOrder);
        NIVORN_FIELD(Rarity);
        NIVORN_FIELD(CardCount);
    }
};

// One catalogue chest.
struct ChestItemModel {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Chests.ChestItemModel";

    // Lets a derived chest be destroyed through a ChestItemModel pointer. Declaring it also
    // suppresses the implicit move operations, so moving a chest copies its members.
    virtual ~ChestItemModel() = default;

    Guid Id;
    ChestKind Kind = ChestKind::NotCycled;
    std::int32_t Number = 0;
    std::int32_t Tier = 0;
    RarityLevel Rarity = RarityLevel::Simple;
    std::int32_t SoftCurrencyCount = 0;
    std::int32_t HardCurrencyCount = 0;
    std::int32_t ExperienceCount = 0;
    RecordCollection<ChestActionModel> ChestActions;
    TimeSpan WaitingTime;
    // None when no chest follows. This is only an id: finding the chest it names is left to the
    // caller.
    std::optional<Guid> NextChestId;

    // The tier, a slash and the rarity's name (2/Epic).
    virtual std::string ToString() const { return std::to_string(Tier) + "/" + EnumName(Rarity); }

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        NIVORN_FIELD(Id);
        NIVORN_FIELD(Kind);
        NIVORN_FIELD(Number);
        NIVORN_FIELD(Tier);
        NIVORN_FIELD(Rarity);
        NIVORN_FIELD(SoftCurrencyCount);
        NIVORN_FIELD(HardCurrencyCount);
        NIVORN_FIELD(ExperienceCount);
        NIVORN_FIELD(ChestActions);
        NIVORN_FIELD(WaitingTime);
        NIVORN_FIELD(NextChestId);
    }
};

// One card entry of a chest's content. Built only from all four values; the reader fills absent ones
// with their defaults.
struct ChestRewardInfo {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Chests.ChestRewardInfo";

    enum class RewardType : std::int32_t { Weapon = 0, Character = 1 };

    std::int32_t Position = 0;
    Guid ItemId;
    RewardType Type = RewardType::Weapon;
    std::int32_t TicketsCount = 0;

    ChestRewardInfo(std::int32_t position, const Guid& itemId, RewardType type, std::int32_t ticketsCount)
        : Position(position), ItemId(itemId), Type(type), TicketsCount(ticketsCount) {}

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        NIVORN_FIELD(Position);
        NIVORN_FIELD(ItemId);
        NIVORN_FIELD(Type);
        NIVORN_FIELD(TicketsCount);
    }

private:
    // Gives RecordFactory the private default constructor below; other code has to supply all four
    // values.
    friend struct JsonDetail::RecordFactory;
    ChestRewardInfo() = default;
};
// Stands after the struct because the nested enumeration cannot be named from outside before then.
// Its associated namespace is Chests, the one enclosing the struct, so lookup still finds this
// function when the Fields template is instantiated.
constexpr auto DescribeEnum(ChestRewardInfo::RewardType) {
    return MakeEnumTable("VantrelLab.Nivorn.Chests.ChestRewardInfo.RewardType",
                         {{"Weapon", 0}, {"Character", 1}});
}

// The content of a chest just opened or bought.
struct ChestContentInfo {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Chests.ChestContentInfo";

    std::int32_t SoftCurrencyCount = 0;
    std::int32_t HardCurrencyCount = 0;
    std::int32_t ExperiencePoint = 0;
    RecordCollection<ChestRewardInfo> Rewards;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        NIVORN_FIELD(SoftCurrencyCount);
        NIVORN_FIELD(HardCurrencyCount);
        NIVORN_FIELD(ExperiencePoint);
        NIVORN_FIELD(Rewards);
    }
};

// One chest held by the player.
struct ChestProfileRelation : ProfileProperty {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Chests.ChestProfileRelation";
    static constexpr std::int32_t FirstRegularSlot = 0;
    static constexpr std::int32_t LastRegularSlot = 99;

    Guid ChestId;
    // Null by default and not tied to ChestId by anything in this struct: the id may be set while
    // the pointer is empty, so test it before use.
    std::shared_ptr<ChestItemModel> Chest;
    // Below 0: held outside the regular slots; 0 to 99: a regular slot; 100 and above: the win-streak chest.
    std::int32_t Slot = 0;
    DateTime ReceivedTime;
    // Separate from the WaitingTime of the ChestItemModel, so changing one leaves the other as it
    // was.
    TimeSpan WaitingTime;
    // None while the player has not started opening the chest.
    std::optional<DateTime> OpeningTime;

    // Both bounds are inclusive: slots 0 and 99 give true, -1 and 100 give false. A relation whose
    // Slot was never set counts as regular, since the default is 0.
    bool IsInRegularSlot() const { return Slot >= FirstRegularSlot && Slot <= LastRegularSlot; }

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        // Visits the inherited members before this struct's own. Without this call the visitor
        // would never see them.
        ProfileProperty::Fields(self, v);
        NIVORN_FIELD(ChestId);
        NIVORN_FIELD(Chest);
        NIVORN_FIELD(Slot);
        NIVORN_FIELD(ReceivedTime);
        NIVORN_FIELD(WaitingTime);
        NIVORN_FIELD(OpeningTime);
    }
};

struct ChestsSettings {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Chests.ChestsSettings";

    std::int32_t MaxRegularChestCount = 0;
    TimeSpan SpecilaChestTime;
    // Gems per minute of waiting time left.
    float CostPerMinute = 0;
    TimeSpan StandardReduceTime;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        NIVORN_FIELD(MaxRegularChestCount);
        NIVORN_FIELD(SpecilaChestTime);
        NIVORN_FIELD(CostPerMinute);
        NIVORN_FIELD(StandardReduceTime);
    }
};

}  // namespace Chests

namespace Cycles {

enum class CycleType : std::int32_t { AfterBattle = 0, WinStreak = 1 };
constexpr auto DescribeEnum(CycleType) {
    return MakeEnumTable("VantrelLab.Nivorn.Cycles.CycleType", {{"AfterBattle", 0}, {"WinStreak", 1}});
}

// The player's position in a cycle of chests.
struct CycleProfileRelation : ProfileProperty {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Cycles.CycleProfileRelation";

    Guid ProfileNextChestId;
    // Null until filled; ProfileNextChestId can name a chest while this is still empty.
    std::shared_ptr<Chests::ChestItemModel> ProfileNextChest;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        ProfileProperty::Fields(self, v);
        NIVORN_FIELD(ProfileNextChestId);
        NIVORN_FIELD(ProfileNextChest);
    }
};

}  // namespace Cycles
}  // namespace VantrelLab::Nivorn
