/*
 * Checks the analytics events that the game's calls record: their names, order and parameters,
 * compared exactly. The fixture launches the store and then empties the shared recorder, so each
 * test starts from an empty list. Calls go in through the static event methods and are read back
 * from the recorder in the order they were sent.
 */
#include "ads/AnalyticsEvents.h"
#include "tests/fixtures/client/StoreFixture.h"

namespace Quornix::Testing {
namespace {

using Ads::AnalyticsEvents;
using Params = Services::AnalyticsParameters;

class AnalyticsEventsTest : public StoreFixture {
protected:
    void SetUp() override {
        Launch();
        Services::Analytics::Current().Clear();
    }
    static std::vector<std::string> Names() { return Services::Analytics::Current().EventNames(); }
};

TEST_F(AnalyticsEventsTest, EventsCarryTheirExactNamesAndOneBasedLevels) {
    AnalyticsEvents::LevelUp(2);
    AnalyticsEvents::LevelUp(3);
    AnalyticsEvents::BuyChest(N::RarityLevel::Epic, 4);
    AnalyticsEvents::SpeedUpChest(N::RarityLevel::Middle, 0);
    AnalyticsEvents::CreateRoom(9);
    AnalyticsEvents::TutorialBattleWin();
    EXPECT_EQ(Names(), (std::vector<std::string>{"Player LevelUp", "SpecialLevelUP3", "Player LevelUp",
                                                 "BuyChest", "BuyChest", "SpeedUpChest", "SpeedUpChest",
                                                 "Create Room", "TutorialBattleWin"}));
    // Six calls leave nine events, read here by position. Levels go in counted from zero and come
    // out one higher: 2 as "3", 4 as "5", 9 as "10". BuyChest records two events, the first with
    // rarity and player level, the second with rarity alone.
    const auto& events = Services::Analytics::Current().Events();
    EXPECT_EQ(*events[0].parameters, (Params{{"New level :", "3"}}));
    EXPECT_FALSE(events[1].parameters) << "a parameterless event passes no map";
    EXPECT_EQ(*events[3].parameters, (Params{{"Chest Rarity :", "Epic"}, {"Player Level :", "5"}}));
    EXPECT_EQ(*events[4].parameters, (Params{{"Chest Rarity :", "Epic"}}));
    EXPECT_EQ(*events[7].parameters, (Params{{"Master level :", "10"}}));
}

TEST_F(AnalyticsEventsTest, OnlyTheFirstAndSecondPurchasesOfAProfileAreSent) {
    for (int i = 0; i < 3; ++i) AnalyticsEvents::HardProductBuy("Change Nick", 100);
    EXPECT_EQ(Names(), (std::vector<std::string>{"First Hard Buy", "Second Hard Buy"}));
    EXPECT_EQ(Data::UserData::GetHardPurchaseCount(), 3) << "the counter still grows";
    Services::Analytics::Current().Clear();
    AnalyticsEvents::RealProductBuy("gems2", "4.99");
    AnalyticsEvents::RealProductBuy("chestoffer1", "1.99");
    // Three hard purchases came before, yet the first real one is still "First": the two kinds are
    // counted apart.
    EXPECT_EQ(Names(), (std::vector<std::string>{"First Real Buy", "RealBuyOfferchestoffer1",
                                                 "Second Real Buy"}))
        << "a product that is no offer sends no offer event";
    EXPECT_EQ(*Services::Analytics::Current().Events()[0].parameters,
              (Params{{"Product :", "gems2"}, {"Price :", "4.99"}}));
}

}  // namespace
}  // namespace Quornix::Testing
