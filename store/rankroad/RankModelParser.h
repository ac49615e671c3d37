#pragma once
#include <memory>
#include <optional>
#include <string>

#include "backend/records/Guid.h"
#include "backend/records/ProgressRecords.h"

namespace Quornix::Store::BattlePass {

// A rank of the rank road: its number, the experience that reaches it and its milestone flag.
struct BaseRankItemModel {
    virtual ~BaseRankItemModel() = default;
    int Number = 0;
    int Scores = 0;
    bool IsMilestoneItem = false;
    std::optional<VantrelLab::Nivorn::LevelUpEvents> Event;
    // The chest, hero, weapon or card pack of the reward.
    std::optional<VantrelLab::Nivorn::Guid> Guid;
};

// A rank that gives gold or gems.
struct CurrencyRankItemReward : BaseRankItemModel {
    int Amount = 0;
};

// A rank that gives a chest, a hero, a weapon, a card pack or a new map.
struct RankItemReward : BaseRankItemModel {
    std::string RankLocalizationKey;
};

struct RankModelParser {
    // The client item of a rank row: the start row (Number 0) a plain item; a later row its reward
    // item, or none without an event and for the unused bird-flu event.
    static std::shared_ptr<BaseRankItemModel> ParseServerRankItemModel(
        const VantrelLab::Nivorn::Progress::ProgressRankModel& row);
};

}  // namespace Quornix::Store::BattlePass
