/*
 * Exercises the advert front of a launched client against scripted ad services and a server store
 * the tests can edit. The cases cover which service takes a video, which endings count as success,
 * connection checks, offer wall credits, the menu's offer wall button and the rules for adverts
 * after battles. Services change state only when a test tells them to, and the client is then
 * stepped by frames or seconds until it reacts. Most video cases go through Outcome, which turns
 * the two callbacks into one comparable string.
 */
#include <chrono>

#include "ads/AdvertisingController.h"
#include "ads/AdvertisingViewer.h"
#include "ads/MediationAdsManager.h"
#include "ads/MediationOfferwall.h"
#include "ads/OfferwallWidget.h"
#include "ads/VideoAdsManager.h"
#include "foundation/util/ConnectionState.h"
#include "platform/services/AdMediation.h"
#include "platform/services/VideoAds.h"
#include "store/chests/ChestWindow.h"
#include "tests/fixtures/client/AdsFixture.h"

namespace Quornix::Testing {
namespace {

using Ads::AdvertisingController;
using Ads::AdvertisingViewer;
using Services::AdMediation;
using Services::VideoAds;

// The client at its main menu with the ad front of its start scene, both services keyed and started.
class AdvertisingTest : public AdsStoreFixture {
protected:
    // The client must be running before the ad services are started on it.
    void SetUp() override {
        Launch();
        StartAds();
    }
    // Shows through `show` and steps until one callback came: "success", "failure" or "" for none.
    std::string Outcome(
        const std::function<void(AdvertisingViewer::Callback, AdvertisingViewer::Callback)>& show) {
        // Callbacks append rather than assign, and the client runs 0.2 s past the first one, so a
        // second callback would show up as "successfailure" or "successsuccess" and fail the
        // comparison.
        std::string outcome;
        show([&] { outcome += "success"; }, [&] { outcome += "failure"; });
        StepUntil([&] { return !outcome.empty(); }, 200);
        Seconds(0.2);
        return outcome;
    }
    // Both accessors look the instance up at each call instead of keeping it, since a test may
    // launch the client again.
    static AdvertisingViewer& Viewer() { return *AdvertisingViewer::Singleton(); }
    static AdvertisingController& Rules() { return *AdvertisingController::Instance(); }
};

// Runs from no service ready, through two overlapping rewarded videos, to skippable ones. The
// order matters, as the later checks read the shows recorded by the earlier steps.
TEST_F(AdvertisingTest, TheViewerTriesItsServicesInOrderAndSkippableVideosOnlyThroughVideoAds) {
    AdMediation& mediation = AdMediation::Current();
    VideoAds& video = VideoAds::Current();
    EXPECT_FALSE(Viewer().IsAdReady());
    const auto show = [](auto s, auto f) { Viewer().Show(std::move(s), std::move(f)); };
    const auto skip = [](auto s, auto f) { Viewer().ShowSkipping(std::move(s), std::move(f)); };
    EXPECT_EQ(Outcome(show), "failure") << "nothing ready";

    mediation.SetRewardedVideoAvailable(true);
    video.SetReady(true);
    // A frame passes after the services become ready, so the client can notice the change before
    // the viewer is asked.
    Frame();
    ASSERT_TRUE(Viewer().IsAdReady());
    mediation.ScriptRewardedVideo({Services::RewardedVideoOutcome::Watched, 5});
    // Outcome would wait for the first video to finish, so these two shows are started by hand.
    // The single frame between them puts the second request in the middle of the first showing.
    std::string first, second;
    Viewer().Show([&] { first = "success"; }, [&] { first = "failure"; });
    Frame();
    Viewer().Show([&] { second = "success"; }, [&] { second = "failure"; });
    ASSERT_TRUE(StepUntil([&] { return !first.empty() && !second.empty(); }, 300));
    EXPECT_EQ(first, "success");
    EXPECT_EQ(second, "success");
    EXPECT_EQ(mediation.RewardedVideoShows().size(), 1u) << "the first registered service took the first";
    ASSERT_EQ(video.Shows().size(), 1u) << "the second went to the other while the first was showing";
    EXPECT_EQ(video.Shows()[0].placement, "rewardedVideo");

    // Skippable videos: only the video-ad service, whatever the mediation network holds.
    video.SetReady(false);
    EXPECT_EQ(Outcome(skip), "failure");
    video.SetReady(true);
    EXPECT_EQ(Outcome(skip), "success");
    // The placement tells the two kinds apart: "video" for a skippable show, "rewardedVideo" for
    // the one recorded earlier.
    EXPECT_EQ(video.Shows().back().placement, "video");
}

// Runs the same three endings through each service in turn: first with only the mediation network
// made available, then with it withdrawn and the video-ad service ready. Closing early, skipping
// and a failed show must all report failure, so none of them can earn a reward.
TEST_F(AdvertisingTest, OnlyAVideoWatchedToTheEndSucceeds) {
    AdMediation& mediation = AdMediation::Current();
    VideoAds& video = VideoAds::Current();
    const auto show = [](auto s, auto f) { Viewer().Show(std::move(s), std::move(f)); };
    mediation.SetRewardedVideoAvailable(true);
    Frame();
    for (const auto& [outcome, expected] :
         {std::pair{Services::RewardedVideoOutcome::Watched, "success"},
          std::pair{Services::RewardedVideoOutcome::ClosedEarly, "failure"},
          std::pair{Services::RewardedVideoOutcome::ShowFailed, "failure"}}) {
        mediation.ScriptRewardedVideo({outcome});
        EXPECT_EQ(Outcome(show), expected);
        Seconds(0.1);
    }
    mediation.SetRewardedVideoAvailable(false);
    video.SetReady(true);
    Frame();
    for (const auto& [result, expected] : {std::pair{Services::ShowResult::Finished, "success"},
                                           std::pair{Services::ShowResult::Skipped, "failure"},
                                           std::pair{Services::ShowResult::Failed, "failure"}}) {
        video.ScriptShowResult(result);
        EXPECT_EQ(Outcome(show), expected);
    }
}

TEST_F(AdvertisingTest, OneHostLookUpIsInFlightAtATime) {
    Foundation::ConnectionState& connection = Foundation::ConnectionState::Current();
    // A look-up begun during launch may still be running; it has to finish first, or its answer
    // would be counted among those below.
    StepUntil([&] { return !connection.IsChecking(); });
    const int answers = connection.Answers();
    connection.Check();
    // The second call arrives while the first is unanswered and must join it: two calls, yet the
    // answer count rises by exactly one.
    connection.Check();
    EXPECT_TRUE(connection.IsChecking());
    EXPECT_LE(client->app.Services().LookupsUnderWay(), 1);
    ASSERT_TRUE(StepUntil([&] { return !connection.IsChecking(); }));
    EXPECT_EQ(connection.Answers(), answers + 1);
}

TEST_F(AdvertisingTest, OfferWallCreditsBringTheLocalGemsUpToTheServers) {
    Ads::MediationOfferwall* offerwall = Ads::MediationOfferwall::instance();
    ASSERT_TRUE(offerwall);
    // Three payloads that must be ignored: a zero credit, an object without the "credits" key, and
    // an array where an object is expected.
    offerwall->OfferwallAdCreditedEvent({{"credits", 0}});
    offerwall->OfferwallAdCreditedEvent({{"totalCredits", 9}});
    offerwall->OfferwallAdCreditedEvent(nlohmann::json::array());
    EXPECT_EQ(offerwall->Updates(), 0) << "no credits, no profile fetch";

    // GetProfile's result is copied, so the new gem count reaches the server only through
    // SaveProfile. The client still holds its old count until the credit event makes it fetch.
    auto profile = *serverStore->GetProfile(ProfileId());
    profile.HardCurrencyCount = 80;
    ASSERT_TRUE(serverStore->SaveProfile(profile));
    offerwall->OfferwallAdCreditedEvent({{"credits", 30}});
    ASSERT_TRUE(StepUntil([] { return Data::UserData::CurrentGems() == 80; }))
        << "the server's count, not the credited amount on top";
    // Three more seconds give a late addition time to appear; adding the 30 credits on top would
    // give 110 instead of 80.
    Seconds(3);
    EXPECT_EQ(Data::UserData::CurrentGems(), 80);
    offerwall->OfferwallAdCreditedEvent({{"credits", 5}});
    Seconds(3);
    EXPECT_EQ(Data::UserData::CurrentGems(), 80) << "nothing when the server holds no more";
}

TEST_F(AdvertisingTest, TheMenusOfferWallButtonGlowsOverTheMenuAndOpensTheWall) {
    // The argument true extends the search to inactive objects, so the widget is found whatever
    // its state.
    auto* widget = Engine::GameObject::FindObjectOfType<Ads::OfferwallWidget>(true);
    ASSERT_TRUE(widget);
    Frame();
    EXPECT_TRUE(widget->_vfx->ActiveSelf()) << "the menu window is on top";
    // Any window above the menu should put the glow out; the chest window of slot 0 serves as that
    // window here. The button is still clicked with it open.
    Store::ChestWindow::ShowWindow(0);
    Frame();
    EXPECT_FALSE(widget->_vfx->ActiveSelf());
    AdMediation::Current().SetOfferwallAvailable(true);
    Frame();
    widget->OnClickButton();
    EXPECT_EQ(AdMediation::Current().OfferwallShowCount(), 1);
}

TEST_F(AdvertisingTest, WinCountsLevelsAndTheSkipPeriodDecideAdvertsAfterBattles) {
    EXPECT_EQ(Rules().WinsPeriod(), (std::vector<int>{2, 4})) << "the fixture's rules";
    // An empty rule falls back to {2}. Unreadable entries, empty entries and numbers too large for
    // an int are dropped while the rest are kept, and spaces around a number are accepted.
    EXPECT_EQ(AdvertisingController::ParseWinsPeriod(""), std::vector<int>{2});
    EXPECT_EQ(AdvertisingController::ParseWinsPeriod("2,4,x"), (std::vector<int>{2, 4}));
    EXPECT_TRUE(client->app.GetLog().Contains("Unable to parse 'x'"));
    EXPECT_EQ(AdvertisingController::ParseWinsPeriod("2,,4"), (std::vector<int>{2, 4}));
    EXPECT_EQ(AdvertisingController::ParseWinsPeriod(" 3 ,99999999999"), std::vector<int>{3});

    // Starts from a copy of the rules in force, so the fields not set here keep the fixture's
    // values.
    N::Advertising::AdvertisingSettings settings = *Rules().Settings();
    settings.WinsCountAfterShow = 5;
    settings.WinsPeriod = "2,4";
    settings.ShowAdvertisingAfterLevel = 3;
    Rules().LoadData(settings);
    // Up to WinsCountAfterShow, 5 here, only the listed counts 2 and 4 show an advert, so 5 itself
    // does not. Above it each count tested does, listed or not.
    for (const auto& [wins, shown] : {std::pair{1, false},
                                      {2, true},
                                      {3, false},
                                      {4, true},
                                      {5, false},
                                      {6, true},
                                      {7, true},
                                      {40, true}})
        EXPECT_EQ(Rules().CheckWinsPeriod(wins), shown) << wins << " wins";

    // A reference into the live profile, so the level changes below are seen by the rules without
    // a reload. The stored level is one below the displayed one: 1 displays as 2, under the limit
    // of 3, while 2 displays as 3 and passes.
    auto& profile = *Data::UserData::profileController()->CurrentProfile();
    profile.Level = 1;
    EXPECT_FALSE(Rules().CheckUserLevelForAds()) << "shown as level 2";
    profile.Level = 2;
    EXPECT_TRUE(Rules().CheckUserLevelForAds());

    // Despite its name, the flag is true while the player is inside the skip period after a
    // purchase.
    EXPECT_FALSE(Rules().isDonatePeriodDone);
    ASSERT_TRUE(serverStore->SetLastRealPurchase(
        ProfileId(), *N::DateTime::FromTimePoint(std::chrono::system_clock::now())));
    // The purchase is written only to the server, so a fresh launch is needed for the client to
    // load it. The flag is then polled, as it is not expected to be set the moment Launch returns.
    Launch();
    ASSERT_TRUE(StepUntil([] { return AdvertisingController::Instance()->isDonatePeriodDone; }, 200))
        << "a purchase today puts the next run in the skip period";
}

}  // namespace
}  // namespace Quornix::Testing
