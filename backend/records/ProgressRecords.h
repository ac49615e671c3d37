/*
 * Holds the plain data of player progression: levels, tiers, ranks and two groups of settings.
 * Each struct pairs a FullName with a static Fields template that hands its members in turn to a
 * visitor, so one list serves whichever visitor is passed. RecordRegistry.cpp lists the five
 * structs under their FullName, which lets a payload sent under such a name be read into the
 * matching record. RecordComparers.h treats two levels, tiers or ranks as equal when their Id is
 * equal, whatever the other members hold. Ranges and ordering are not checked here.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "backend/records/ChestRecords.h"
#include "backend/records/Json.h"

namespace VantrelLab::Nivorn {

// The reward kind of a rank.
enum class LevelUpEvents : std::int32_t {
    AddGold = 0,
    AddGems = 1,
    AddChest = 2,
    UnlockCharacter = 3,
    UnlockWeapon = 4,
    UnlockBirdFluGameMode = 5,
    UnlockMapPackOne = 6,
    AddCardPack = 7,
};
// The unnamed parameter only picks the overload by enum type. The names and numbers repeat the
// enum above, so a new enumerator needs a row here as well.
constexpr auto DescribeEnum(LevelUpEvents) {
    return MakeEnumTable("VantrelLab.Nivorn.LevelUpEvents", {{"AddGold", 0},
                                                             {"AddGems", 1},
                                                             {"AddChest", 2},
                                                             {"UnlockCharacter", 3},
                                                             {"UnlockWeapon", 4},
                                                             {"UnlockBirdFluGameMode", 5},
                                                             {"UnlockMapPackOne", 6},
                                                             {"AddCardPack", 7}});
}

namespace Progress {

// One player level: the experience at which it begins.
struct ProgressLevelModel {
    // The key under which the registry finds this type. It is a separate string, so renaming the
    // struct does not change it, while editing it changes which payloads match.
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Progress.ProgressLevelModel";

    Guid Id;
    std::int32_t Number = 0;
    std::int32_t Scores = 0;

    // Self is deduced, so a const record and a mutable one both fit. The macro gets only the
    // member's name and reaches the record and the visitor through self and v, so those parameter
    // names must stay.
    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        NIVORN_FIELD(Id);
        NIVORN_FIELD(Number);
        NIVORN_FIELD(Scores);
    }
};

// One tier: a range of levels with the three chests the bank sells to it.
struct ProgressTierModel {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Progress.ProgressTierModel";

    Guid Id;
    std::int32_t Number = 0;
    std::int32_t LowLevel = 0;
    std::int32_t TopLevel = 0;
    // Each chest appears twice, as an optional id and as a pointer to the record. Nothing in this
    // struct keeps the two in step, and either may be empty on its own.
    std::optional<Guid> SimpleChestId;
    std::shared_ptr<Chests::ChestItemModel> SimpleChest;
    std::optional<Guid> MiddleChestId;
    std::shared_ptr<Chests::ChestItemModel> MiddleChest;
    std::optional<Guid> EpicChestId;
    std::shared_ptr<Chests::ChestItemModel> EpicChest;

    // "Number (LowLevel - TopLevel)". Written, never read.
    std::string Caption() const {
        // Number 2 with LowLevel 5 and TopLevel 9 gives "2 (5 - 9)".
        return std::to_string(Number) + " (" + std::to_string(LowLevel) + " - " + std::to_string(TopLevel) +
               ")";
    }

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        NIVORN_FIELD(Id);
        NIVORN_FIELD(Number);
        NIVORN_FIELD(LowLevel);
        NIVORN_FIELD(TopLevel);
        NIVORN_FIELD(SimpleChestId);
        NIVORN_FIELD(SimpleChest);
        NIVORN_FIELD(MiddleChestId);
        NIVORN_FIELD(MiddleChest);
        NIVORN_FIELD(EpicChestId);
        NIVORN_FIELD(EpicChest);
        // Passed as a callable, so the text is built from the current members when the visitor
        // calls it. It captures self by reference and must not be kept after this call returns.
        v.Computed("Caption", [&] { return self.Caption(); });
    }
};

// One rank of the rank road; each optional reward is read on its own.
struct ProgressRankModel {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Progress.ProgressRankModel";

    Guid Id;
    std::int32_t Number = 0;
    std::int32_t Scores = 0;
    bool MilestoneRank = false;
    Text RankLocalizationKey;
    // Optional because AddGold is 0: a rank without an event must differ from a rank whose event
    // is AddGold.
    std::optional<LevelUpEvents> Event;
    // An absent amount and an amount of 0 are different states here, so test for a value before
    // reading.
    std::optional<std::int32_t> SoftReward;
    std::optional<std::int32_t> HardReward;
    std::optional<Guid> ChestId;
    std::optional<Guid> CharacterId;
    std::optional<Guid> WeaponId;
    std::optional<Guid> CardPackId;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        NIVORN_FIELD(Id);
        NIVORN_FIELD(Number);
        NIVORN_FIELD(Scores);
        NIVORN_FIELD(MilestoneRank);
        NIVORN_FIELD(RankLocalizationKey);
        NIVORN_FIELD(Event);
        NIVORN_FIELD(SoftReward);
        NIVORN_FIELD(HardReward);
        NIVORN_FIELD(ChestId);
        NIVORN_FIELD(CharacterId);
        NIVORN_FIELD(WeaponId);
        NIVORN_FIELD(CardPackId);
    }
};

struct ProgressRankSettings {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Progress.ProgressRankSettings";

    // Gems per experience point still missing when a rank-up is bought.
    float RankUpGemsPerExp = 0;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        NIVORN_FIELD(RankUpGemsPerExp);
    }
};

// Experience amounts as whole numbers. A default-built record holds 0 in all three, which is also
// what a member keeps if nothing sets it.
struct ProgressSettings {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Progress.ProgressSettings";

    std::int32_t VictoryExp = 0;
    std::int32_t DefeatExp = 0;
    std::int32_t TicketUpgradeExp = 0;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        NIVORN_FIELD(VictoryExp);
        NIVORN_FIELD(DefeatExp);
        NIVORN_FIELD(TicketUpgradeExp);
    }
};

}  // namespace Progress
}  // namespace VantrelLab::Nivorn
