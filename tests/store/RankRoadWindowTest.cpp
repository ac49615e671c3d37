/*
 * Checks the rank road from its building at the menu's start to the buying of a rank, with the
 * backend's profile as the reference for what was really charged. The fixture class launches the
 * client, writes progress into the server's store and relaunches so that the road is built on it,
 * opens the window and buys ranks through its button. The tests cover icons, centring, price, bars
 * and button, then a purchase that succeeds, one stopped in the client for lack of gems and one
 * the backend refuses. The points they use fit 15 * n * (n + 1) / 2 for rank n, such as 90 for
 * rank 3 and 2850 for rank 19.
 */
#include <optional>

#include "data/UserData.h"
#include "foundation/windows/SpeakerWindow.h"
#include "foundation/windows/WindowManager.h"
#include "menu/AccountViewController.h"
#include "menu/AccountWindow.h"
#include "platform/ui/Localization.h"
#include "platform/ui/UITexture.h"
#include "store/CurrencyWidget.h"
#include "store/StoreSeams.h"
#include "store/StoreTemplates.h"
#include "store/bank/BankWindow.h"
#include "store/rankroad/BattlePassController.h"
#include "store/rankroad/BattlePassWindow.h"
#include "store/rankroad/RankItemController.h"
#include "tests/fixtures/client/StoreFixture.h"

namespace Quornix::Testing {
namespace {

using Store::BattlePassController;
using Store::BattlePassWindow;
using Store::RankItemController;

// The fixture's road: 20 ranks, milestones at 4, 9, 14 and 19, 0.1 gems per missing point. A new player
// is at rank 0 with 0 experience and 50 gems; rank 1 (15 points) gives 200 gold.
class RankRoadWindowTest : public StoreFixture {
protected:
    void SetUp() override { Launch(); }

    // Null while there is no window manager or no such window, so it can be polled during a start.
    // Item uses the result unchecked and needs the window to exist.
    static BattlePassWindow* Window() {
        auto* windows = Foundation::WindowManager::Instance();
        return windows ? windows->GetWindowByType<BattlePassWindow>() : nullptr;
    }
    // Two frames run after showing, so the tests read the window after it has had updates.
    BattlePassWindow* Open(bool isShowReward = false) {
        BattlePassWindow* window = BattlePassWindow::ShowWindow(isShowReward);
        Frame();
        Frame();
        return window;
    }
    static RankItemController* Item(int number) {
        // Items are stored by rank number, starting with 0; at() throws on a number past the road
        // instead of reading beyond it.
        return Window()->InstantiatedItems().at(static_cast<std::size_t>(number)).Get();
    }
    static bool ButtonShown(BattlePassWindow& window) {
        return window.rankUpButton->gameObject()->ActiveSelf();
    }
    // The road is built when the menu starts: the client starts again on the new progress.
    void SetServerProgress(int exp, int rank, std::optional<int> gems = std::nullopt) {
        auto profile = serverStore->GetProfile(ProfileId());
        ASSERT_TRUE(profile);
        profile->Exp = exp;
        profile->Rank = rank;
        // Gems are left as they are unless a number is given.
        if (gems) profile->HardCurrencyCount = *gems;
        ASSERT_TRUE(serverStore->SaveProfile(*profile));
        // The save has to come before the launch, since the new client takes its progress from the
        // store.
        Launch();
        // Tests go straight on to the window and its controller, so the helper returns only once
        // both exist.
        ASSERT_TRUE(StepUntil([] { return Window() && BattlePassController::Instance(); }));
    }
    // Clicks the rank-up button and plays the rewards until the window has its button back.
    void BuyRank(BattlePassWindow& window) {
        // The count from before the click lets the wait below see this purchase and not an earlier
        // one. A failed ASSERT leaves only this helper, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        const int bought = window.RankUpsBought();
        window.rankUpButton->OnClick();
        ASSERT_TRUE(
            PlayUntil([&] { return window.RankUpsBought() > bought && window.rankUpButton->IsEnabled(); }));
        // The button comes back before the tests read the bars; the extra seconds give the road
        // time to finish moving and filling.
        Seconds(3);
    }
};

// The account window of the menu shows each side's rank with the road's icon: milestones 4 and 9 lie at or
// below rank 9, so it is the third icon.
TEST_F(RankRoadWindowTest, TheAccountWindowShowsEachSidesRankWithTheRoadsIcon) {
    // Rank 3 lies below the first milestone at 4 and so takes the first icon, index 0.
    auto profileAt = [](int rank) {
        auto profile = std::make_shared<N::Profile>();
        profile->Rank = rank;
        return profile;
    };
    Foundation::WindowShowSettings settings;
    // The first profile goes to the native side and the second to the google side, which is how
    // the two views below are told apart.
    settings.windowData = Menu::AccountWindow::AccountWindowShowSettings{profileAt(3), profileAt(9)};
    auto* window = Foundation::WindowManager::Instance()->ShowWindow<Menu::AccountWindow>(&settings);
    ASSERT_TRUE(window);
    const std::string folder(BattlePassController::kRankIconFolder);
    EXPECT_EQ(window->nativeAccountView->rankIcon->mainTexture,
              folder + std::string(BattlePassController::RankIcons[0]));
    EXPECT_EQ(window->googleAccountView->rankIcon->mainTexture,
              folder + std::string(BattlePassController::RankIcons[2]));
}

TEST_F(RankRoadWindowTest, TheMenuBuildsTheRoadOnceWithMilestonesAndTheRankIcons) {
    BattlePassController* road = BattlePassController::Instance();
    ASSERT_TRUE(road);
    BattlePassWindow* window = Window();
    ASSERT_TRUE(window);
    ASSERT_EQ(window->InstantiatedItems().size(), 20u);
    for (int number = 0; number < 20; ++number) {
        SCOPED_TRACE(testing::Message() << "item " << number);
        RankItemController* item = Item(number);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->gameObject()->Name(), std::to_string(number));
        // Only milestones carry a rank label; the remainder 4 picks items 4, 9, 14 and 19.
        EXPECT_EQ(static_cast<bool>(item->rankLabel), number > 0 && number % 5 == 4);
    }
    // The first item shows its scores only; milestones count from 1.
    EXPECT_FALSE(Item(0)->progressSlider->gameObject()->ActiveSelf());
    EXPECT_FALSE(Item(0)->background->gameObject()->ActiveSelf());
    // Rank 9 needs 15 * 9 * 10 / 2 = 675 points.
    EXPECT_EQ(Item(9)->rankScores->text, "675");
    EXPECT_EQ(Item(9)->rankIcon->mainTexture, "UI/Textures/RankIcons/sapper");
    EXPECT_EQ(Item(1)->currencyAmount->text, "200");
    EXPECT_EQ(Item(1)->currencyIcon->spriteName, "coin_icon");
    EXPECT_EQ(Item(8)->currencyIcon->spriteName, "gem_icon");
    EXPECT_EQ(Item(6)->itemPicture->mainTexture, RankItemController::RANDOM_WEAPON_BACKGROUND);
    EXPECT_EQ(road->GetMyRankIcon(), "UI/Textures/RankIcons/point");
    EXPECT_EQ(BattlePassController::GetRankIcon(9), "UI/Textures/RankIcons/sapper");
    EXPECT_EQ(Store::CurrencyWidget::Instance()->_rankIcon->mainTexture, "UI/Textures/RankIcons/point");
}

TEST_F(RankRoadWindowTest, TheRoadCentresOnItemThreeThenOnTheRankButNotOnTheLastTwo) {
    // The centre is held between 3 and 17: ranks 0 and 1 are lifted to 3, rank 6 is taken as it
    // is, and 19 falls back to 17 because the road ends at item 19.
    for (auto [rank, centre] : {std::pair{0, 3}, {1, 3}, {6, 6}, {19, 17}}) {
        SCOPED_TRACE(testing::Message() << "rank " << rank);
        // The points are deliberately low for the rank, 90 at rank 6 where the road asks for 315,
        // so the centre has to come from the rank and not from the points.
        SetServerProgress(rank == 0 ? 0 : 15 * rank, rank);
        BattlePassWindow* window = Open();
        ASSERT_TRUE(window);
        EXPECT_EQ(window->CenteredRank(), centre);
        // Centring moves the scroll view by the opposite of the item's own x, which brings that
        // item to the middle.
        EXPECT_FLOAT_EQ(window->scrollView->transform()->LocalPosition().x,
                        -Item(centre)->transform()->LocalPosition().x);
    }
}

TEST_F(RankRoadWindowTest, TheButtonShowsTheHalfEvenPriceAndTheBarsTheExperience) {
    // Rank 3 needs 90 points: 25 missing cost 2.5, to the even 2; 35 missing cost 3.5, to the even 4.
    for (auto [exp, price] : {std::pair{65, 2}, {55, 4}}) {
        SCOPED_TRACE(testing::Message() << exp << " points");
        SetServerProgress(exp, 2);
        BattlePassWindow* window = Open();
        ASSERT_TRUE(window);
        EXPECT_EQ(window->RankUpCost(), price);
        EXPECT_EQ(window->rankupAmount->text, std::to_string(price));
        EXPECT_TRUE(ButtonShown(*window));
        // The window is closed before the next case relaunches the client, and its pointer is
        // fetched anew after that.
        window->Hide();
        Frame();
    }
    // 25 points at rank 1: rank 1's bar is full with its check mark, rank 2's a third full.
    SetServerProgress(25, 1);
    BattlePassWindow* window = Open();
    EXPECT_FLOAT_EQ(Item(1)->Fill(), 1.0f);
    EXPECT_TRUE(Item(1)->itemCheckMark->Enabled());
    // Rank 2's bar runs from 15 points to 45, so 25 points fill (25 - 15) / 30, a third.
    EXPECT_NEAR(Item(2)->Fill(), 1.0f / 3, 1e-5);
    EXPECT_TRUE(Item(2)->currentScore->gameObject()->ActiveSelf());
    EXPECT_EQ(Item(2)->currentScore->text, "25");
    // The score label follows the end of the fill: a third of the bar's width, less the label's
    // offset.
    EXPECT_FLOAT_EQ(
        Item(2)->currentScore->transform()->LocalPosition().x,
        Store::StoreTemplates::kRankBarWidth / 3.0f - RankItemController::CURRENT_SCORE_LABEL_OFFSET);
    // The label belongs to the bar in progress; items further along the road do not show it.
    EXPECT_FALSE(Item(4)->currentScore->gameObject()->ActiveSelf());
    window->Hide();
}

TEST_F(RankRoadWindowTest, AtTheTopExperienceTheButtonStaysHidden) {
    // 2850 points are what the last rank, 19, asks for, so there is no next rank to price.
    SetServerProgress(2850, 19);
    // The second showing makes sure that reopening the window does not bring the button back.
    for (int showing = 0; showing < 2; ++showing) {
        BattlePassWindow* window = Open();
        ASSERT_TRUE(window);
        EXPECT_EQ(window->RankUpCost(), BattlePassController::NoNextRank);
        EXPECT_FALSE(ButtonShown(*window));
        window->Hide();
        Frame();
    }
}

TEST_F(RankRoadWindowTest, TheRewardShowingHidesTheButton) {
    BattlePassWindow* window = Open(true);
    ASSERT_TRUE(window);
    EXPECT_FALSE(ButtonShown(*window));
    window->Hide();
    Frame();
    // The same window opened without the reward flag has its button again, so the flag does not
    // stick from one showing to the next.
    window = Open(false);
    EXPECT_TRUE(ButtonShown(*window));
}

TEST_F(RankRoadWindowTest, ABoughtRankIsChargedByTheBackendAndPresentedWithItsReward) {
    const N::Profile before = ServerProfile();
    BattlePassWindow* window = Open();
    ASSERT_TRUE(window);
    // 15 missing points at 0.1 gems make 1.5, which goes to the even 2.
    ASSERT_EQ(window->RankUpCost(), 2);
    ASSERT_NO_FATAL_FAILURE(BuyRank(*window));
    const N::Profile after = ServerProfile();
    EXPECT_EQ(after.Rank, 1);
    // Buying lifts the experience to the points of the new rank, here from 0 to 15.
    EXPECT_EQ(after.Exp, 15);
    EXPECT_EQ(after.HardCurrencyCount, before.HardCurrencyCount - 2);
    EXPECT_EQ(after.SoftCurrencyCount, before.SoftCurrencyCount + 200);
    // The client's own figures have to follow the server's, without a relaunch.
    EXPECT_EQ(Data::UserData::CurrentRank(), 1);
    EXPECT_EQ(Data::UserData::CurrentExp(), 15);
    const auto* profiles = Data::UserData::profileController();
    EXPECT_EQ(profiles->CurrentGems(), after.HardCurrencyCount);
    EXPECT_EQ(profiles->CurrentGold(), after.SoftCurrencyCount);
    EXPECT_EQ(shown, std::vector<Store::RewardType>{Store::RewardType::Gold});
    EXPECT_FLOAT_EQ(Item(1)->Fill(), 1.0f);
    EXPECT_TRUE(Item(1)->itemCheckMark->Enabled());
    EXPECT_FALSE(Item(1)->currentScore->gameObject()->ActiveSelf());
    // The next price: 30 missing to rank 2, 3 gems.
    EXPECT_EQ(window->RankUpCost(), 3);
    EXPECT_EQ(window->rankupAmount->text, "3");
}

TEST_F(RankRoadWindowTest, ARankUpPastFourCentresOnTheNewRankAndFillsTheNextBar) {
    // Exactly rank 4's points. Rank 5 asks for 225, so 75 are missing and the price of 7.5 gems
    // goes to the even 8, within the new player's 50.
    SetServerProgress(150, 4);
    BattlePassWindow* window = Open();
    ASSERT_TRUE(window);
    ASSERT_EQ(window->CenteredRank(), 4);
    ASSERT_NO_FATAL_FAILURE(BuyRank(*window));
    EXPECT_EQ(Data::UserData::CurrentRank(), 5);
    EXPECT_EQ(window->CenteredRank(), 5);
    EXPECT_FLOAT_EQ(Item(5)->Fill(), 1.0f);
    EXPECT_TRUE(Item(5)->itemCheckMark->Enabled());
    // Rank 6 at 315 from 225: the player stands at its start.
    EXPECT_FLOAT_EQ(Item(6)->Fill(), 0.0f);
    EXPECT_TRUE(Item(6)->currentScore->gameObject()->ActiveSelf());
}

TEST_F(RankRoadWindowTest, TooFewGemsOpenTheBankOnGemsAndSendNothing) {
    // One gem against a price of 2. The relaunch inside lets the client know this, so it can turn
    // to the bank by itself, unlike in the next test.
    SetServerProgress(0, 0, 1);
    const N::Profile before = ServerProfile();
    BattlePassWindow* window = Open();
    ASSERT_TRUE(window);
    window->rankUpButton->OnClick();
    Seconds(1);
    auto* bank = Foundation::WindowManager::Instance()->GetWindowByType<Store::BankWindow>();
    ASSERT_TRUE(bank);
    EXPECT_TRUE(bank->isShown);
    EXPECT_EQ(bank->ShopCategory(), Store::CategoryType::Gems);
    auto* speaker = Foundation::WindowManager::Instance()->GetWindowByType<SpeakerWindow>();
    ASSERT_TRUE(speaker);
    EXPECT_TRUE(speaker->isShown);
    EXPECT_EQ(speaker->_speachText->text, UI::Localization::Get("ui.general.notenoughgems"));
    EXPECT_EQ(window->RankUpsBought(), 0);
    // Nothing was sent, so the button stays ready for another try.
    EXPECT_TRUE(window->rankUpButton->IsEnabled());
    const N::Profile after = ServerProfile();
    EXPECT_EQ(after.Rank, before.Rank);
    EXPECT_EQ(after.HardCurrencyCount, 1);
}

TEST_F(RankRoadWindowTest, ARefusedRankUpChangesNothingLocally) {
    // The client believes it has the gems; the backend holds one.
    BattlePassWindow* window = Open();
    ASSERT_TRUE(window);
    auto profile = serverStore->GetProfile(ProfileId());
    profile->HardCurrencyCount = 1;
    // Saved without a relaunch, so the client goes on with its old count of gems, lets the
    // purchase through and the refusal comes from the backend.
    ASSERT_TRUE(serverStore->SaveProfile(*profile));
    const int gems = Data::UserData::profileController()->CurrentGems();
    window->rankUpButton->OnClick();
    Seconds(3);
    EXPECT_EQ(window->RankUpsBought(), 0);
    EXPECT_EQ(Data::UserData::CurrentRank(), 0);
    EXPECT_EQ(Data::UserData::CurrentExp(), 0);
    // The client keeps its old number: a refusal neither takes the price nor brings in the
    // server's count.
    EXPECT_EQ(Data::UserData::profileController()->CurrentGems(), gems);
    // Three seconds after the refusal the button is still off, whereas the stop for lack of gems
    // leaves it on.
    EXPECT_FALSE(window->rankUpButton->IsEnabled());
    EXPECT_EQ(ServerProfile().Rank, 0);
}

}  // namespace
}  // namespace Quornix::Testing
