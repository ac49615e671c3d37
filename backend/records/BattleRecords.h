/*
 * Describes battle outcomes, the reward rules and the chests a battle granted. The enum carries a
 * table of its names and numbers, and the records pass their members to a visitor through Fields.
 * BattleSettings creates its two reward rules itself, while the chest pointers in
 * BattleContentInfo start out null.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "backend/records/ChestRecords.h"
#include "backend/records/Json.h"

namespace VantrelLab::Nivorn::Battles {

enum class BattleResultType : std::int32_t { Lose = 0, Win = 1 };
// Only the argument's type matters, as it selects the overload. The table repeats the enum's
// numbers, so both must change together.
constexpr auto DescribeEnum(BattleResultType) {
    return MakeEnumTable("VantrelLab.Nivorn.Battles.BattleResultType", {{"Lose", 0}, {"Win", 1}});
}

struct BattleRewardSettings {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Battles.BattleRewardSettings";

    bool AddChest = false;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        NIVORN_FIELD(AddChest);
    }
};

// The battle reward rules. Both rules exist even when a reply leaves them out.
struct BattleSettings {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Battles.BattleSettings";
    // The member name holds the Cyrillic letter U+0432 between "SpecialRewar" and "CountResetTime".
    static constexpr std::string_view SpecialRewardCountResetTimeMember =
        "SpecialRewar\xD0\xB2"
        "CountResetTime";

    std::int32_t VictoryForSpecialRewardCount = 0;
    std::optional<DateTime> SpecialRewarвCountResetTime;
    // Copying a BattleSettings copies the pointer, so both copies then share one rule object and a
    // change through one shows in the other.
    std::shared_ptr<BattleRewardSettings> Victory = std::make_shared<BattleRewardSettings>();
    std::shared_ptr<BattleRewardSettings> Defeat = std::make_shared<BattleRewardSettings>();

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        NIVORN_FIELD(VictoryForSpecialRewardCount);
        // The name is passed by hand as UTF-8 bytes. Its literal is split after \xB2 because the
        // hex escape would otherwise swallow the "C" that follows.
        v.Field(SpecialRewardCountResetTimeMember, self.SpecialRewarвCountResetTime);
        NIVORN_FIELD(Victory);
        NIVORN_FIELD(Defeat);
    }
};

// The chests that a battle granted.
struct BattleContentInfo {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Battles.BattleContentInfo";

    // Either pointer may be null, so test each one before use.
    std::shared_ptr<Chests::ChestProfileRelation> ChestRelation;
    std::shared_ptr<Chests::ChestProfileRelation> SpecialReward;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        NIVORN_FIELD(ChestRelation);
        NIVORN_FIELD(SpecialReward);
    }
};

}  // namespace VantrelLab::Nivorn::Battles
