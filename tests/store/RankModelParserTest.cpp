/*
 * Checks how RankModelParser turns a server row of the rank road into the item the road displays.
 * Row makes rows with predictable numbers, and the tests add an event and, where needed, its
 * payload. The result is either nothing, a plain item, a currency item with an amount or a reward
 * item with an id, and the tests tell these apart by the object's real type.
 */
#include <gtest/gtest.h>

#include "store/rankroad/RankModelParser.h"

namespace Quornix::Testing {

namespace N = VantrelLab::Nivorn;
using Quornix::Store::BattlePass::CurrencyRankItemReward;
using Quornix::Store::BattlePass::RankItemReward;
using Quornix::Store::BattlePass::RankModelParser;

// The numbers follow from the row number, so expected values can be worked out by hand: row 5 has
// 50 points, is a milestone because 5 % 5 is 0, and has the key "ui.roadmap.rank5".
N::Progress::ProgressRankModel Row(int number, std::optional<N::LevelUpEvents> event) {
    N::Progress::ProgressRankModel row;
    row.Number = number;
    row.Scores = number * 10;
    row.MilestoneRank = number % 5 == 0;
    row.RankLocalizationKey = "ui.roadmap.rank" + std::to_string(number);
    row.Event = event;
    return row;
}

TEST(RankModelParserTest, TheStartRowIsPlainAndRowsWithoutAUsedEventGiveNone) {
    // Row 0 carries a gold event on purpose: the start row still gives an item, but without the
    // event and not as a currency item.
    const auto start = RankModelParser::ParseServerRankItemModel(Row(0, N::LevelUpEvents::AddGold));
    ASSERT_TRUE(start);
    EXPECT_FALSE(start->Event);
    EXPECT_FALSE(start->Guid);
    EXPECT_EQ(start->Number, 0);
    EXPECT_FALSE(dynamic_cast<const CurrencyRankItemReward*>(start.get()));
    // A row past the start gives null both when it has no event and when the road has no item for
    // its event.
    EXPECT_FALSE(RankModelParser::ParseServerRankItemModel(Row(3, std::nullopt)));
    EXPECT_FALSE(RankModelParser::ParseServerRankItemModel(Row(3, N::LevelUpEvents::UnlockBirdFluGameMode)));
}

TEST(RankModelParserTest, EachEventGivesItsItemWithTheRowsNumbers) {
    const N::Guid id = N::Guid::New();
    // withPayload tells whether the row gets the amount or id that belongs to its event; the
    // remaining fields are what the item should then hold.
    struct Case {
        N::LevelUpEvents event;
        bool withPayload;
        int amount;       // currency items
        bool hasId;       // reward items
        const char* key;  // reward items
    };
    // An event whose payload is absent still gives an item: gold then has the amount 0 and a chest
    // has no id.
    for (const Case& c : {Case{N::LevelUpEvents::AddGold, true, 200, false, ""},
                          Case{N::LevelUpEvents::AddGold, false, 0, false, ""},
                          Case{N::LevelUpEvents::AddGems, true, 9, false, ""},
                          Case{N::LevelUpEvents::AddChest, true, 0, true, "ui.roadmap.rank5"},
                          Case{N::LevelUpEvents::AddChest, false, 0, false, ""},
                          Case{N::LevelUpEvents::UnlockCharacter, true, 0, true, "ui.roadmap.rank5"},
                          Case{N::LevelUpEvents::UnlockWeapon, true, 0, true, "ui.roadmap.rank5"},
                          Case{N::LevelUpEvents::AddCardPack, true, 0, true, "ui.roadmap.rank5"},
                          Case{N::LevelUpEvents::UnlockMapPackOne, false, 0, false, "ui.roadmap.rank5"}}) {
        SCOPED_TRACE(static_cast<int>(c.event));
        auto row = Row(5, c.event);
        if (c.withPayload) {
            // Just the field belonging to the event is filled; the others stay empty, so an item
            // that read the wrong field would show a wrong amount or no id.
            row.SoftReward = c.event == N::LevelUpEvents::AddGold ? std::optional(c.amount) : std::nullopt;
            row.HardReward = c.event == N::LevelUpEvents::AddGems ? std::optional(c.amount) : std::nullopt;
            if (c.event == N::LevelUpEvents::AddChest) row.ChestId = id;
            if (c.event == N::LevelUpEvents::UnlockCharacter) row.CharacterId = id;
            if (c.event == N::LevelUpEvents::UnlockWeapon) row.WeaponId = id;
            if (c.event == N::LevelUpEvents::AddCardPack) row.CardPackId = id;
        }
        const auto item = RankModelParser::ParseServerRankItemModel(row);
        // Fatal, since the item is dereferenced from here on.
        ASSERT_TRUE(item);
        EXPECT_EQ(item->Number, 5);
        EXPECT_EQ(item->Scores, 50);
        EXPECT_TRUE(item->IsMilestoneItem);
        EXPECT_EQ(item->Event, c.event);
        // The branch goes by the item's real type, not by the event. A currency item must have no
        // id, while a reward item is checked for its id and key.
        if (const auto* currency = dynamic_cast<const CurrencyRankItemReward*>(item.get())) {
            EXPECT_EQ(currency->Amount, c.amount);
            EXPECT_FALSE(item->Guid);
        } else {
            const auto* reward = dynamic_cast<const RankItemReward*>(item.get());
            ASSERT_TRUE(reward);
            EXPECT_EQ(reward->Guid.has_value(), c.hasId);
            // The id is read only when one is expected, because dereferencing an empty optional is
            // undefined.
            if (c.hasId) {
                EXPECT_EQ(*reward->Guid, id);
            }
            EXPECT_EQ(reward->RankLocalizationKey, c.key);
        }
    }
}

}  // namespace Quornix::Testing
