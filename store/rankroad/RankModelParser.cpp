/*
 * Turns a progress row from the server into the client model the rank road draws. The row's event
 * decides both the type of the model and which optional field of the row feeds it: an amount for
 * currencies, an id for the other rewards. A null result means the row has no item to show, so
 * callers must check for it.
 */
#include "store/rankroad/RankModelParser.h"

namespace Quornix::Store::BattlePass {

namespace N = VantrelLab::Nivorn;

namespace {
// Copies the fields shared by all ranks and returns the concrete type, so the caller can still set
// the fields of T before it becomes a base pointer.
template <class T>
std::shared_ptr<T> WithRow(const N::Progress::ProgressRankModel& row) {
    auto item = std::make_shared<T>();
    item->Number = row.Number;
    item->Scores = row.Scores;
    item->IsMilestoneItem = row.MilestoneRank;
    item->Event = row.Event;
    return item;
}

// The id and the name key travel together: a row without the id gives an item that has its event
// but neither Guid nor name.
std::shared_ptr<BaseRankItemModel> Reward(const N::Progress::ProgressRankModel& row,
                                          const std::optional<N::Guid>& id) {
    auto item = WithRow<RankItemReward>(row);
    if (id) {
        item->Guid = id;
        item->RankLocalizationKey = row.RankLocalizationKey.value_or("");
    }
    return item;
}

// A missing amount becomes 0 and the rank is kept.
std::shared_ptr<BaseRankItemModel> Currency(const N::Progress::ProgressRankModel& row,
                                            const std::optional<std::int32_t>& amount) {
    auto item = WithRow<CurrencyRankItemReward>(row);
    item->Amount = amount.value_or(0);
    return item;
}
}  // namespace

std::shared_ptr<BaseRankItemModel> RankModelParser::ParseServerRankItemModel(
    const N::Progress::ProgressRankModel& row) {
    // Tested before the event check, because the start row must give an item even without an
    // event. Clearing the event keeps it free of a reward if the row does carry one.
    if (row.Number == 0) {
        auto start = WithRow<BaseRankItemModel>(row);
        start->Event.reset();
        return start;
    }
    if (!row.Event) return nullptr;
    switch (*row.Event) {
        case N::LevelUpEvents::AddGold:
            // Gold reads the soft amount and gems the hard one: an AddGold row with SoftReward 500
            // gives Amount 500, whatever HardReward holds.
            return Currency(row, row.SoftReward);
        case N::LevelUpEvents::AddGems:
            return Currency(row, row.HardReward);
        case N::LevelUpEvents::AddChest:
            return Reward(row, row.ChestId);
        case N::LevelUpEvents::UnlockCharacter:
            return Reward(row, row.CharacterId);
        case N::LevelUpEvents::UnlockWeapon:
            return Reward(row, row.WeaponId);
        case N::LevelUpEvents::AddCardPack:
            return Reward(row, row.CardPackId);
        // A map has no id in the row, so Reward can't be used: it would drop the name key along
        // with the missing id.
        case N::LevelUpEvents::UnlockMapPackOne: {
            auto item = WithRow<RankItemReward>(row);
            item->RankLocalizationKey = row.RankLocalizationKey.value_or("");
            return item;
        }
        case N::LevelUpEvents::UnlockBirdFluGameMode:
            return nullptr;
    }
    // Reached by an event value outside the listed cases; the row is then left out like one
    // without an event.
    return nullptr;
}

}  // namespace Quornix::Store::BattlePass
