#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "data/UserData.h"
#include "foundation/windows/SpeakerWindow.h"
#include "foundation/windows/WindowManager.h"
#include "tests/fixtures/client/StoreFixture.h"

namespace Quornix::Testing {
namespace {

using namespace std::chrono_literals;
using Store::RewardType;

// The fixture's daily-gold offer ("goldoffer1"): 300 gold at once, then 100 a day for 7 days.
constexpr int kInitialGold = 300, kDailyGold = 100;
// The fixture's 500-gem pack ("gems2").
const N::Guid kGems2Offer = *N::Guid::Parse("e5075c7d-4259-5420-98ba-8220025e8e32");

// What a start of the main menu brings from the local backend: the login rewards and the reclaim of old
// purchases, with the player tapping through the guide and the reward windows.
class MenuStartRewardsTest : public StoreFixture {
protected:
    void EnterMainMenu() {
        client->app.Scenes().LoadScene(Game::SceneSetup::kMainMenuScene);
        ASSERT_TRUE(StepUntil([] { return Data::UserData::IsReady(); }));
        PlayFor(3);
    }
    void PlayFor(double seconds) {
        for (double t = 0; t < seconds; t += kFrame) {
            TapThrough();
            Frame();
        }
    }
    bool PlayUntilShown(std::size_t count) {
        return StepUntil([&] {
            TapThrough();
            return shown.size() >= count;
        });
    }
    void TapThrough() {
        PlayRewards();
        auto* windows = Foundation::WindowManager::Instance();
        auto* speech = windows ? windows->GetWindowByType<SpeakerWindow>() : nullptr;
        if (speech && speech->isShown) speech->Proceed();
    }
    bool LocalCurrencyIsTheServers() {
        return PlayUntil([&] {
            const N::Profile server = ServerProfile();
            return Data::UserData::CurrentGold() == server.SoftCurrencyCount &&
                   Data::UserData::CurrentGems() == server.HardCurrencyCount;
        });
    }
};

TEST_F(MenuStartRewardsTest, ABoughtDailyGoldOfferPaysOnceOnTheFirstMenuStartOfEachLaterServerDay) {
    Launch();
    const int start = ServerProfile().SoftCurrencyCount;
    Store::Purchaser::Instance()->BuyProductID("goldoffer1");
    ASSERT_TRUE(PlayUntilShown(1));
    EXPECT_EQ(ServerProfile().SoftCurrencyCount, start + kInitialGold);
    ASSERT_TRUE(LocalCurrencyIsTheServers());

    EnterMainMenu();
    EXPECT_EQ(shown.size(), 1u) << "the purchase day has no daily gold";

    // The next day the player starts the game again.
    AdvanceServerClockToNextDay(1h);
    Launch();
    ASSERT_TRUE(PlayUntilShown(1));
    EXPECT_EQ(shown, std::vector<RewardType>{RewardType::Gold});
    EXPECT_EQ(ServerProfile().SoftCurrencyCount, start + kInitialGold + kDailyGold);
    ASSERT_TRUE(LocalCurrencyIsTheServers());

    // Later starts of the same server day, of the menu or of the client, bring nothing more.
    EnterMainMenu();
    Launch();
    PlayFor(3);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(ServerProfile().SoftCurrencyCount, start + kInitialGold + kDailyGold);
}

TEST_F(MenuStartRewardsTest, OldPurchasesComeBackOnceAsGemsAfterTheGuidesWord) {
    Launch();
    PlayFor(1);
    EXPECT_TRUE(ServerProfile().RewardReclaimed) << "the first start reclaimed what there was: nothing";
    EXPECT_TRUE(shown.empty());

    const auto account = serverStore->OwnerOf(ProfileId());
    ASSERT_TRUE(account);
    ASSERT_TRUE(serverStore->AddOldPurchase(*account, kGems2Offer));
    EditServerProfile([](N::Profile& profile) { profile.RewardReclaimed = false; });
    const int gems = ServerProfile().HardCurrencyCount;
    EnterMainMenu();
    ASSERT_TRUE(PlayUntilShown(1));
    EXPECT_EQ(shown, std::vector<RewardType>{RewardType::Gems});
    EXPECT_EQ(ServerProfile().HardCurrencyCount, gems + 500);
    EXPECT_TRUE(ServerProfile().RewardReclaimed);
    ASSERT_TRUE(LocalCurrencyIsTheServers());

    // Another old purchase turning up later is not paid to a reclaimed profile.
    ASSERT_TRUE(serverStore->AddOldPurchase(*account, kGems2Offer));
    EnterMainMenu();
    Launch();
    PlayFor(3);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(ServerProfile().HardCurrencyCount, gems + 500);
}

}  // namespace
}  // namespace Quornix::Testing
