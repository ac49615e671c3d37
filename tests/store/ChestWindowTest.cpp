/*
 * Drives the chest window through its whole life: start of the opening, wait, speed-up by advert,
 * purchase with gems, and reward. Some tests put handmade chests into the client's controller and
 * look at the window alone; the others use the new profile's own chest and go through the backend,
 * then compare the client's records with the server's. The window's state is worked out from the
 * chest and the other slots. Answers arrive over several frames, so the tests step until a
 * condition holds, or let a fixed time pass when nothing is meant to happen.
 */
#include <chrono>

#include "ads/AdvertisingViewer.h"
#include "ads/MediationAdsManager.h"
#include "ads/VideoAdsManager.h"
#include "data/ServerData.h"
#include "foundation/util/ConnectionState.h"
#include "foundation/windows/InternetProblemWindow.h"
#include "foundation/windows/WindowManager.h"
#include "platform/engine/core/AppServices.h"
#include "platform/services/AdMediation.h"
#include "platform/services/VideoAds.h"
#include "platform/ui/Localization.h"
#include "store/chests/ChestWindow.h"
#include "store/chests/ChestsController.h"
#include "store/rewards/RewardManager.h"
#include "tests/fixtures/client/AdsFixture.h"

namespace Quornix::Testing {
namespace {

using namespace std::chrono_literals;
using Store::ChestsController;
using Store::ChestWindow;
using State = ChestWindow::WindowState;
using Relation = N::Chests::ChestProfileRelation;

// The new profile holds a simple chest in slot 0 that opens in 15 minutes; it has 50 gems.
class ChestWindowTest : public AdsStoreFixture {
protected:
    void SetUp() override {
        Launch();
        StartAds();
        // Gives the speed-up label a known format, so that the advert test can compare it with "15
        // min" in whatever language is set.
        UI::Localization::Set(UI::Localization::Language(), std::string(ChestWindow::SPEED_UP_ON_MINUTES_KEY),
                              "{0} min");
    }

    // The frame after showing lets the window settle before a test reads its state and buttons.
    ChestWindow* Open(int slot) {
        ChestWindow* window = ChestWindow::ShowWindow(slot);
        Frame();
        return window;
    }
    static bool Shown(const Engine::Ref<UI::Button>& button) { return button->gameObject()->ActiveSelf(); }
    static bool Clickable(const Engine::Ref<UI::Button>& button) { return button->IsEnabled(); }
    // No value for `left` means an opening not started, a negative one a chest already due, a
    // positive one a chest still opening.
    static std::shared_ptr<Relation> Chest(int slot, std::optional<std::chrono::duration<double>> left) {
        auto chest = std::make_shared<Relation>();
        chest->Slot = slot;
        chest->Chest = std::make_shared<N::Chests::ChestItemModel>();
        chest->Chest->Rarity = N::RarityLevel::Middle;
        if (left)
            chest->OpeningTime = N::DateTime::FromTimePoint(
                Data::ServerData::CorrectedTime() +
                std::chrono::duration_cast<std::chrono::system_clock::duration>(*left));
        return chest;
    }
    // For the profile's own chest, which the backend knows. The state turns to WaitForOpen once
    // the start has been accepted, hence the stepping. A failed assertion leaves this helper but
    // not the test that called it.
    void StartFirstChest(ChestWindow& window) {
        window.OnTapToStartClick();
        ASSERT_TRUE(StepUntil([&] { return window.State() == State::WaitForOpen; }));
    }
    static int RewardManagerCycles() { return Store::RewardManager::Instance()->CyclesEnded(); }
    // Empty both for a missing chest and for one not started, so tests dereference the result just
    // after StartFirstChest.
    static std::optional<N::DateTime> OpeningOf(int slot) {
        const auto chest = ChestsController::Current()->GetChestBySlot(slot);
        return chest ? chest->OpeningTime : std::nullopt;
    }
};

TEST_F(ChestWindowTest, TheStateFollowsTheChestAndTheOtherSlots) {
    struct Case {
        const char* what;
        N::RecordList<Relation> chests;
        State state;
        // Which parts of the window must be on show: the start button, the gem button, the advert
        // button, the open button, and the notice that another chest is opening.
        bool tap, gems, advert, open, another;
    };
    const Case cases[] = {
        {"another slot opening",
         {Chest(0, std::nullopt), Chest(1, 600s)},
         State::CantOpen,
         false,
         false,
         false,
         false,
         true},
        {"none opening", {Chest(0, std::nullopt)}, State::NeedTap, true, false, false, false, false},
        {"this one ready", {Chest(0, -5s)}, State::ReadyForOpen, false, false, false, true, false},
        {"this one opening", {Chest(0, 600s)}, State::WaitForOpen, false, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Replaces the slots for this row; the chest left over from "another slot opening" would
        // otherwise keep the next row from NeedTap.
        ChestsController::Current()->SetData(c.chests);
        ChestWindow* window = Open(0);
        ASSERT_TRUE(window);
        EXPECT_EQ(window->State(), c.state);
        EXPECT_EQ(Shown(window->_buttonTap), c.tap);
        EXPECT_EQ(Shown(window->_buttonOpenWithGems), c.gems);
        EXPECT_EQ(Shown(window->_buttonSpeedUp), c.advert);
        EXPECT_EQ(Shown(window->_buttonOpen), c.open);
        EXPECT_EQ(window->_anotherActive->ActiveSelf(), c.another);
        EXPECT_TRUE(window->_chests[1]->gameObject()->ActiveSelf()) << "the middle chest's model";
        EXPECT_FALSE(window->_chests[0]->gameObject()->ActiveSelf());
        // Closed before the next row, so that the window is opened anew for the next set of
        // chests.
        window->OnButtonBackClick();
        Frame();
    }
}

TEST_F(ChestWindowTest, TheConnectionProblemWindowComesWithALostConnectionAndGoesWithItsReturn) {
    ChestsController::Current()->SetData({Chest(0, 600s)});
    ASSERT_TRUE(Open(0));
    // Simulates the loss of the connection while the chest window is already open. The problem
    // window follows some time later, so the test steps until it is there.
    client->app.Services().SetHostLookupOverride(Engine::HostLookup::Failed);
    ASSERT_TRUE(StepUntil([] { return Foundation::InternetProblemWindow::WasShown(); }));
    client->app.Services().SetHostLookupOverride(Engine::HostLookup::Resolved);
    ASSERT_TRUE(StepUntil([] { return !Foundation::InternetProblemWindow::WasShown(); }));
}

TEST_F(ChestWindowTest, TheGemPriceIsRoundedUpAndHeldWhileTheWindowStaysOpen) {
    // At half a gem a minute, 90.5 minutes come to 45.25 and 90 minutes and half a second to just
    // over 45; both are rounded up to 46.
    Data::ServerData::Consts().Chests.SpeedUpCostPerMinute = 0.5f;
    using Span = std::chrono::duration<double>;
    for (const auto& [left, price] : {std::pair{Span(90.5min), 46}, std::pair{Span(90min + 0.5s), 46}}) {
        ChestsController::Current()->SetData({Chest(0, left)});
        ChestWindow* window = Open(0);
        EXPECT_EQ(window->SpeedPrice(), price);
        // Five seconds take the second chest below 90 minutes, where a fresh price would be 45.
        // The 46 still shown is therefore the price fixed at opening.
        Seconds(5);
        EXPECT_EQ(window->SpeedPrice(), price) << "the price does not fall while the window is open";
        EXPECT_EQ(window->_gemsPrice->text, std::to_string(price));
        window->OnButtonBackClick();
        Frame();
    }
    ChestsController::Current()->SetData({Chest(0, Span(90min - 2s))});
    EXPECT_EQ(Open(0)->SpeedPrice(), 45) << "reopening recomputes it";
}

TEST_F(ChestWindowTest, TheGemButtonNeedsTheGemsAndTheConnection) {
    Data::ServerData::Consts().Chests.SpeedUpCostPerMinute = 0.5f;
    ChestsController::Current()->SetData({Chest(0, std::chrono::duration<double>(90.5min))});
    // A reference to the client's current profile, so the gem counts written below are what the
    // window compares with its price.
    auto& profile = *Data::UserData::profileController()->CurrentProfile();
    struct Case {
        int gems;
        Engine::HostLookup lookup;
        // The price is 46: 46 gems are just enough, 45 are one short, and 500 don't help while the
        // host lookup fails.
        bool clickable;
    };
    for (const Case& c :
         {Case{46, Engine::HostLookup::Resolved, true}, Case{45, Engine::HostLookup::Resolved, false},
          Case{500, Engine::HostLookup::Failed, false}}) {
        profile.HardCurrencyCount = c.gems;
        client->app.Services().SetHostLookupOverride(c.lookup);
        ChestWindow* window = Open(0);
        // Gives the lookup result time to reach the button. The chest stays above 90 minutes, so
        // the price is 46 throughout.
        Seconds(2.5);
        EXPECT_EQ(Clickable(window->_buttonOpenWithGems), c.clickable) << c.gems << " gems";
        window->OnButtonBackClick();
        Frame();
    }
}

TEST_F(ChestWindowTest, ADoubleClickDuringTheOpeningOpensTheChestOnce) {
    ChestWindow* window = Open(0);
    StartFirstChest(*window);
    // Server and client must both take the chest as ready. The server's clock moves 16 minutes,
    // past the chest's 15, and the client's record is then set a minute into the past.
    AdvanceServerClock(16min);
    ChestsController::Current()->GetChestBySlot(0)->OpeningTime =
        N::DateTime::FromTimePoint(Data::ServerData::CorrectedTime() - 1min);
    // Closed and opened again so that the state is worked out from the changed opening time.
    window->OnButtonBackClick();
    Frame();
    window = Open(0);
    ASSERT_EQ(window->State(), State::ReadyForOpen);
    window->OnButtonOpenClick();
    Frame();
    // Calls the handler directly a frame after the first click, while that opening is still under
    // way, so a button switched off in between wouldn't hide a second start.
    window->OnButtonOpenClick();
    ASSERT_TRUE(PlayUntil([] { return RewardManagerCycles() == 1; }));
    EXPECT_EQ(window->OpeningsStarted(), 1);
    EXPECT_TRUE(serverStore->Chests(ProfileId()).empty());
    EXPECT_TRUE(StepUntil([&] { return !window->isShown; })) << "the window closes with the rewards";
}

TEST_F(ChestWindowTest, AWatchedAdvertSpeedsTheChestAndOneClosedEarlyDoesNot) {
    ChestWindow* window = Open(0);
    StartFirstChest(*window);
    // Taken after the start has been accepted, as the chest has no opening time before that.
    const auto before = *OpeningOf(0);
    Services::AdMediation& network = Services::AdMediation::Current();
    network.SetRewardedVideoAvailable(true);

    // Closed early: no view reaches the backend and the chest keeps its time.
    network.ScriptRewardedVideo({Services::RewardedVideoOutcome::ClosedEarly});
    ASSERT_TRUE(StepUntil([&] { return Clickable(window->_buttonSpeedUp); })) << "after the 3 s lock-out";
    window->OnButtonSpeedUpClick();
    // An advert closed early gives no event to wait for, so a fixed second passes before the
    // checks that nothing changed.
    Seconds(1);
    EXPECT_EQ(*OpeningOf(0), before);
    EXPECT_TRUE(serverStore->AdViews(ProfileId()).empty());
    EXPECT_EQ(window->_speedUpInfo->Shown(), 0);

    network.ScriptRewardedVideo({Services::RewardedVideoOutcome::Watched});
    ASSERT_TRUE(StepUntil([&] { return Clickable(window->_buttonSpeedUp); }));
    window->OnButtonSpeedUpClick();
    ASSERT_TRUE(StepUntil([&] { return window->_speedUpInfo->Shown() == 1; }));
    // The standard 30 minutes leave the 15-minute chest ready now.
    EXPECT_EQ(window->State(), State::ReadyForOpen);
    // Not "30 min": the label gives what the chest still had to wait, as the rest of the advert's
    // 30 minutes has nothing to shorten.
    EXPECT_EQ(window->_speedUpInfo->_label->text, "15 min");
    EXPECT_EQ(Events("SpeedUpChest").size(), 2u) << "sent twice: with the level and without";
    const auto views = serverStore->AdViews(ProfileId());
    // One record after two adverts, since the one closed early counts for nothing.
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0].unusedViews, 0) << "spent on the chest";
    ASSERT_TRUE(Data::UserData::PlayerAdvertisingInfo());
    // The client's own list must have taken in the new view as well, not just the backend's.
    EXPECT_EQ(Data::UserData::PlayerAdvertisingInfo()->size(), 1u);
}

TEST_F(ChestWindowTest, AReduceWithoutANewViewIsRefusedAndChangesNothing) {
    ChestWindow* window = Open(0);
    StartFirstChest(*window);
    const auto before = *OpeningOf(0);
    // Comparing with optional(false) tells a refusal from a call that gave no result.
    EXPECT_EQ(Run(ChestsController::Current()->SpeedUpChest(0)), std::optional(false));
    EXPECT_EQ(*OpeningOf(0), before);
    // The backend's copy is compared too: a client that merely ignored the answer would pass the
    // check above.
    EXPECT_EQ(*serverStore->Chests(ProfileId()).front().openingTime, before);
}

TEST_F(ChestWindowTest, GemsAreTakenOnlyWhenTheBackendSellsAndARefusalRestoresTheWindow) {
    ChestWindow* window = Open(0);
    StartFirstChest(*window);
    // The server holds fewer gems than the client believes.
    auto profile = *serverStore->GetProfile(ProfileId());
    // Changes a copy and saves it on the server alone. The client still believes in 50 gems and so
    // lets the purchase start.
    profile.HardCurrencyCount = 1;
    ASSERT_TRUE(serverStore->SaveProfile(profile));
    Seconds(1.5);
    ASSERT_TRUE(Clickable(window->_buttonOpenWithGems));
    window->OnButtonOpenGemsClick();
    ASSERT_TRUE(StepUntil([&] { return window->OpeningsStarted() == 1; }, 3000));
    // A fast refusal can arrive within the frame the purchase started in; while it is away, no way back.
    if (client->transport->InFlight() > 0) {
        EXPECT_FALSE(Shown(window->buttonBack));
    }
    ASSERT_TRUE(StepUntil([&] { return Shown(window->buttonBack); }, 3000));
    EXPECT_EQ(window->State(), State::WaitForOpen);
    // Leaves time for a late deduction to show up before the gems are counted.
    Seconds(1);
    EXPECT_EQ(Data::UserData::CurrentGems(), 50) << "nothing taken for a refused purchase";
    EXPECT_TRUE(window->_chestBackground->ActiveSelf());
    EXPECT_TRUE(Shown(window->_buttonOpenWithGems));

    profile.HardCurrencyCount = 50;
    ASSERT_TRUE(serverStore->SaveProfile(profile));
    Seconds(1.5);
    // Read before the click, since the purchase ends the wait that the price is worked out from.
    const int price = window->SpeedPrice();
    window->OnButtonOpenGemsClick();
    ASSERT_TRUE(PlayUntil([] { return RewardManagerCycles() == 1; }));
    EXPECT_EQ(Data::UserData::CurrentGems(), 50 - price);
    // The same price must be gone on both sides: the client's count follows the sale and is not
    // taken a second time.
    EXPECT_EQ(ServerProfile().HardCurrencyCount, 50 - price);
}

TEST_F(ChestWindowTest, AFailedReloadOfTheAdvertViewsKeepsTheRecordsHeld) {
    ChestWindow* window = Open(0);
    StartFirstChest(*window);
    N::Advertising::AdvertisingProfileRelation held;
    // A fresh id the server doesn't know. Finding it again at the end shows that the held list
    // wasn't replaced.
    held.AdvertisingId = N::Guid::New();
    Data::UserData::SetPlayerAdvertisingInfo(
        Data::MakeTable(N::RecordList<decltype(held)>{std::make_shared<decltype(held)>(held)}));
    const auto before = Data::UserData::PlayerAdvertisingInfo();
    // Refuses just the reload of the views. Counting the view and shortening the chest are other
    // requests and still go through, so the chest becomes ready although the list stays old.
    client->transport->Refuse("AdvertisingPlayer/GetAllViews");
    Services::AdMediation& network = Services::AdMediation::Current();
    network.SetRewardedVideoAvailable(true);
    network.ScriptRewardedVideo({Services::RewardedVideoOutcome::Watched});
    ASSERT_TRUE(StepUntil([&] { return Clickable(window->_buttonSpeedUp); }));
    window->OnButtonSpeedUpClick();
    ASSERT_TRUE(StepUntil([&] { return window->_speedUpInfo->Shown() == 1; }))
        << "the counted view still speeds the chest";
    EXPECT_EQ(window->State(), State::ReadyForOpen);
    ASSERT_EQ(Data::UserData::PlayerAdvertisingInfo(), before);
    ASSERT_EQ(before->size(), 1u);
    EXPECT_EQ(before->front()->AdvertisingId, held.AdvertisingId);
}

TEST_F(ChestWindowTest, ARefusedStartOfTheOpeningLeavesTheChestWaitingForATap) {
    ChestWindow* window = Open(0);
    ASSERT_EQ(window->State(), State::NeedTap);
    // Has to be in place before the tap, which sends the request.
    client->transport->Refuse("ChestsPlayer/SwitchOpeningChest");
    window->OnTapToStartClick();
    Seconds(1);
    EXPECT_EQ(window->State(), State::NeedTap);
    EXPECT_FALSE(OpeningOf(0));
    // Neither side may hold an opening time after the refusal; one kept by the client alone would
    // show a countdown the backend knows nothing of.
    EXPECT_FALSE(serverStore->Chests(ProfileId()).front().openingTime);
}

}  // namespace
}  // namespace Quornix::Testing
