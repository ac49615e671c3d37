/*
 * Starts the whole client against the fake server and follows the runner through its fifteen
 * steps: their order, what a lost connection reruns, how long a failed step pauses, and when the
 * overlay and the progress indicator show. Tests steer it from outside, with the host lookup
 * override for the connection and with held replies that keep a step IN_PROGRESS until released.
 * They poll Runner(), which is null once the main menu is up. Step indexes count from zero and the
 * log from one, so index 6 is "Step 7/15".
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "ads/InitAnalyticsStep.h"
#include "data/LocalizationVersionCheck.h"
#include "data/ServerDataLoadStep.h"
#include "data/StoreItemData.h"
#include "foundation/loading/LoadingVisualProgress.h"
#include "foundation/start/InternetCheckStep.h"
#include "foundation/windows/SpeakerWindow.h"
#include "foundation/windows/WindowManager.h"
#include "menu/MainMenuWindow.h"
#include "menu/TermsWindow.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Time.h"
#include "platform/services/Analytics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/TweenAlpha.h"
#include "store/chests/ChestsController.h"
#include "store/purchases/IAPStep.h"
#include "tests/fixtures/client/StartupRig.h"

namespace Quornix::Testing {
namespace {

using Foundation::GameStartController;
using State = Foundation::GameStartStep::State;

class GameStartControllerTest : public StartupRig {};

TEST_F(GameStartControllerTest, BuildsTheFifteenStepsOnNamedObjectsAndStartsNothingInTheFirstSecond) {
    StartClient();
    app.Step(kFrame);
    ASSERT_NE(Runner(), nullptr);
    const char* names[] = {"GoogleAuthStep",
                           "ServerConnectStepGO",
                           "CheckServerAvailability",
                           "UserDataLoadStep",
                           "BanCheck",
                           "GameVersionCheck",
                           "ServerDataLoadStep",
                           "InitAnalyticsStep",
                           "IAPStep",
                           "LocalizationVersionCheck",
                           "InitAdvStep",
                           "LoadAdvertisingSettingsStep",
                           "PrivacyPolicyStep",
                           "RuntimeValuesStep",
                           "LevelLoadStep"};
    ASSERT_EQ(Runner()->Steps().size(), 15u);
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(StepAt(i)->gameObject()->Name(), names[i]);
        EXPECT_EQ(StepAt(i)->state, State::READY_TO_START);
        EXPECT_TRUE(StepAt(i)->RepeatAfterFail());
    }
    // One frame plus 0.94 s stays just short of the first second, and the next 0.1 s passes it;
    // the margin depends on kFrame being small.
    Seconds(0.94);
    EXPECT_EQ(Runner()->CurrentStep(), nullptr);
    EXPECT_FALSE(Runner()->IsActiveConnection());
    EXPECT_EQ(StepAt(0)->state, State::READY_TO_START);
    Seconds(0.1);
    EXPECT_TRUE(Runner()->IsActiveConnection());
    EXPECT_EQ(Runner()->CurrentStep(), StepAt(0));
}

TEST_F(GameStartControllerTest, OfflineStartShowsTheOverlayOnceAndStartsNoStepUntilAProbeSucceeds) {
    app.Services().SetHostLookupOverride(Engine::HostLookup::Failed);
    StartClient();
    // Long enough for more than one probe, so the count of 1 shows that repeated failures log the
    // loss once.
    Seconds(4);
    UI::TweenAlpha* overlay = Runner()->noInternetGO.Get();
    EXPECT_EQ(LogCount("Connection lost"), 1);
    EXPECT_TRUE(Runner()->IsInternetVFXActive());
    EXPECT_EQ(overlay->style, UI::TweenStyle::PingPong);
    EXPECT_TRUE(overlay->Enabled());
    EXPECT_EQ(Runner()->CurrentStep(), nullptr);
    EXPECT_EQ(LogCount("[Start] Step"), 0);
    EXPECT_FALSE(Runner()->IsVisualProgressActive());

    app.Services().SetHostLookupOverride(Engine::HostLookup::Resolved);
    ASSERT_TRUE(StepUntil([&] { return LogCount("(Google Auth Step) started") == 1; }));
    EXPECT_FALSE(Runner()->IsInternetVFXActive());
    // The overlay is not simply cut off: its tween leaves PingPong for a single run with Direction
    // false.
    EXPECT_EQ(overlay->style, UI::TweenStyle::Once);
    EXPECT_FALSE(overlay->Direction());
    EXPECT_EQ(LogCount("GoogleAuthStep (Google Auth Step) started"), 1);
    EXPECT_TRUE(Runner()->IsVisualProgressActive());
}

TEST_F(GameStartControllerTest, RunsEveryStepInOrderIntoTheMainMenu) {
    AcceptTerms();
    StartClient();
    ASSERT_TRUE(StepUntil([&] { return ActiveScene() == Game::SceneSetup::kMainMenuScene; }));
    Seconds(0.1);
    // A step that runs once leaves two lines under its number, its start among them; step 15
    // leaves one. The slash right after the number keeps step 1 from matching 11/15.
    for (int i = 1; i <= 15; ++i)
        EXPECT_EQ(LogCount("[Start] Step " + std::to_string(i) + "/15 "), i == 15 ? 1 : 2) << i;
    EXPECT_EQ(Runner(), nullptr);
    auto events = Services::Analytics::Current().EventsNamed("Player start session");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].parameters->at("Player level :"), "1");
    auto* manager = Foundation::WindowManager::Instance();
    ASSERT_NE(manager, nullptr);
    auto* menu = manager->GetWindowByType<Menu::MainMenuWindow>();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isShown);
    // A new player: the first menu tutorial's guide speaks over the menu.
    EXPECT_NE(dynamic_cast<SpeakerWindow*>(manager->TopWindow()), nullptr);
}

TEST_F(GameStartControllerTest, ConnectionLostWhileStepSevenWaitsRerunsOnlyStepSeven) {
    HeldReplies versions;
    Track(versions);
    // Holding the version list keeps step 7 IN_PROGRESS, so the connection can be cut while it
    // waits.
    server.On("/VersionsPlayer/GetAllVersions", versions.Holding(FakeBackend::Answer(200, "{}")));
    AcceptTerms();
    StartClient();
    // At least one, since both chains of step 7 ask for this list and the second request may
    // already be in.
    ASSERT_TRUE(StepUntil([&] { return versions.Arrived() >= 1; }));
    ASSERT_EQ(Runner()->CurrentStepIndex(), 6);
    ASSERT_EQ(StepAt(6)->state, State::IN_PROGRESS);

    app.Services().SetHostLookupOverride(Engine::HostLookup::Failed);
    Seconds(1.1);
    EXPECT_EQ(StepAt(6)->state, State::FAILED);
    EXPECT_FALSE(Runner()->IsActiveConnection());
    EXPECT_TRUE(Runner()->IsInternetVFXActive());
    EXPECT_FALSE(Runner()->IsVisualProgressActive());

    // The rerun starts while the first catalogue chain still waits for its list.
    app.Services().SetHostLookupOverride(Engine::HostLookup::Resolved);
    ASSERT_TRUE(StepUntil(
        [&] { return LogCount("Step 7/15 ServerDataLoadStep (Load Data From Server) started") == 2; }));
    versions.Release();
    // The terms were accepted beforehand, so the start may run on to the main menu and take the
    // runner with it; hence the null check.
    ASSERT_TRUE(StepUntil([&] { return Runner() && Runner()->CurrentStepIndex() > 6; }));
    // Step 7 asks for the version list in its catalogue chain and its tables chain; the rerun starts no
    // second catalogue chain while the first one still runs, so three lists in all.
    EXPECT_EQ(RequestCount("/VersionsPlayer/GetAllVersions"), 3);
    EXPECT_EQ(LogCount("Step 7/15 ServerDataLoadStep (Load Data From Server) started"), 2);
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(LogCount("[Start] Step " + std::to_string(i) + "/15 "), 2) << i;
    // Step 3 once, and the server clock of step 7's tables chain once.
    EXPECT_EQ(RequestCount("/TimePlayer/GetServerTime"), 2);
    EXPECT_EQ(RequestCount("/ProfilesPlayer/GetCurrentProfile"), 1);
}

TEST_F(GameStartControllerTest, StepPassedLooksAtTheFirstStepOfTheClass) {
    AcceptTerms();
    StartClient();
    app.Step(kFrame);
    // The first match for the base class is step 1, which has not even started yet.
    EXPECT_FALSE(Runner()->StepPassed<Foundation::GameStartStep>());
    bool sawIapCurrent = false;
    ASSERT_TRUE(StepUntil([&] { return Runner()->CurrentStepIndex() >= 12; },
                          [&] {
                              GameStartController* runner = Runner();
                              if (!runner) return;
                              const int index = runner->CurrentStepIndex();
                              // IAPStep sits at index 8 and counts as passed from index 9 on:
                              // being current is not enough. The next lines apply the same rule to
                              // the steps at indexes 9, 7 and 0.
                              EXPECT_EQ(runner->StepPassed<Store::IAPStep>(), index > 8);
                              EXPECT_EQ(runner->StepPassed<Data::LocalizationVersionCheck>(), index > 9);
                              EXPECT_EQ(runner->StepPassed<Ads::InitAnalyticsStep>(), index > 7);
                              EXPECT_EQ(runner->StepPassed<Foundation::GameStartStep>(), index > 0);
                              EXPECT_FALSE(runner->StepPassed<Foundation::InternetCheckStep>());
                              if (index == 8) sawIapCurrent = true;
                          }));
    // Proves that a frame with index 8 was seen, the boundary where StepPassed must still be
    // false; a step that finishes within one frame could slip by.
    EXPECT_TRUE(sawIapCurrent);
}

TEST_F(GameStartControllerTest, ProgressIndicatorIsHiddenWhileStepsThreeAndThirteenRun) {
    HeldReplies time;
    Track(time);
    server.On("/TimePlayer/GetServerTime",
              time.Holding(FakeBackend::Answer(200, R"({"Value":"2026-01-01T00:00:00Z"})")));
    // The terms are not accepted in advance here, so step 13 has to wait for the player.
    StartClient();
    // Maps a step index to the set of indicator states seen while that step was current. A flicker
    // leaves both values and a step never seen leaves an empty set, so either fails the comparison
    // at the end.
    std::map<int, std::set<bool>> shown;
    auto record = [&] {
        GameStartController* runner = Runner();
        // No step is current before the first good probe, and the runner is gone after the scene
        // change.
        if (!runner || !runner->CurrentStep()) return;
        auto* indicator = runner->loadingVisualProgress.Get();
        EXPECT_EQ(indicator->gameObject()->ActiveSelf(), runner->IsVisualProgressActive());
        const auto& steps = runner->Steps();
        for (std::size_t i = 0; i < steps.size(); ++i)
            if (steps[i].Get() == runner->CurrentStep())
                shown[static_cast<int>(i)].insert(runner->IsVisualProgressActive());
    };
    ASSERT_TRUE(StepUntil([&] { return time.Arrived() == 1; }, record));
    Seconds(0.5, record);
    time.Release();
    // Step 13 waits for the terms window until the player accepts.
    ASSERT_TRUE(StepUntil([&] { return Runner()->CurrentStepIndex() == 12; }, record));
    Seconds(0.5, record);
    auto* terms = Foundation::WindowManager::Instance()->GetWindowByType<Menu::TermsWindow>();
    ASSERT_TRUE(terms->isShown);
    terms->confirmToggle->Set(true);
    terms->acceptButton->OnClick();
    ASSERT_TRUE(StepUntil([&] { return ActiveScene() == Game::SceneSetup::kMainMenuScene; }, record));
    for (int i = 0; i < 15; ++i) {
        const bool hidden = i == 2 || i == 12;
        EXPECT_EQ(shown[i], std::set<bool>{!hidden}) << "step " << i + 1;
    }
}

TEST_F(GameStartControllerTest, AReturningConnectionShowsTheIndicatorAgainUnlessTheStepHidesIt) {
    HeldReplies time;
    Track(time);
    server.On("/TimePlayer/GetServerTime",
              time.Holding(FakeBackend::Answer(200, R"({"Value":"2026-01-01T00:00:00Z"})")));
    StartClient();
    ASSERT_TRUE(StepUntil([&] { return time.Arrived() == 1; }));
    app.Services().SetHostLookupOverride(Engine::HostLookup::Failed);
    Seconds(1.1);
    EXPECT_EQ(StepAt(2)->state, State::FAILED);
    // The step's next request is held too: a loopback reply could otherwise finish the step in the frame
    // that starts it.
    HeldReplies again;
    Track(again);
    // Replaced before the connection returns, so that the rerun's request lands here and not in
    // the first holder.
    server.On("/TimePlayer/GetServerTime",
              again.Holding(FakeBackend::Answer(200, R"({"Value":"2026-01-01T00:00:00Z"})")));
    // Answers the request of the failed run; the rerun waits on the second holder.
    time.Release();
    app.Services().SetHostLookupOverride(Engine::HostLookup::Resolved);
    // Remembers even a single shown frame, since the indicator is hidden again once step 3 is
    // running.
    bool shownOnReturn = false;
    ASSERT_TRUE(StepUntil(
        [&] { return Runner()->CurrentStep() == StepAt(2) && StepAt(2)->state == State::IN_PROGRESS; },
        [&] { shownOnReturn = shownOnReturn || Runner()->IsVisualProgressActive(); }));
    EXPECT_TRUE(shownOnReturn);
    EXPECT_FALSE(Runner()->IsVisualProgressActive());
    again.Release();
    // No request may be left in flight when the client goes.
    ASSERT_TRUE(StepUntil([&] { return StepAt(2)->state != State::IN_PROGRESS; }));
}

TEST_F(GameStartControllerTest, TwoFailedProbesInARowStartTheOverlayOnce) {
    StartClient();
    // The first probe succeeds, so the two calls below start from a live connection: the first
    // reports the loss, the second finds it reported already.
    Seconds(1.1);
    ASSERT_TRUE(Runner()->IsActiveConnection());
    Runner()->CheckInternetCallback(false);
    Runner()->CheckInternetCallback(false);
    EXPECT_EQ(LogCount("Connection lost"), 1);
    EXPECT_TRUE(Runner()->IsInternetVFXActive());
}

TEST_F(GameStartControllerTest, RequestRetryDelayDoublesFromOneSecondUpToThirty) {
    // Each failure doubles the pause, 2^(n-1) seconds: 5 gives 16, while 6 would give 32 and is
    // cut to 30. The count of 40 checks that the cap holds where 2^39 no longer fits 32 bits.
    const std::pair<int, double> table[] = {{1, 1},  {2, 2},  {3, 4},  {4, 8},
                                            {5, 16}, {6, 30}, {7, 30}, {40, 30}};
    for (auto [failures, delay] : table)
        EXPECT_EQ(GameStartController::RequestRetryDelay(failures), delay) << failures;
}

TEST_F(GameStartControllerTest, ABannedProfileIsAskedAgainAfterAGrowingPauseAndGoesOnOnceUnbanned) {
    // Atomic because the server may call the handler on another thread while the test changes the
    // flag.
    std::atomic<bool> banned = true;
    server.On("/ProfilesPlayer/GetCurrentProfile", [&](const FakeBackend::Request&) {
        return FakeBackend::Answer(200, banned ? R"({"IsBanned":true})" : R"({"IsBanned":false})");
    });
    StartClient();
    std::vector<double> starts;
    // Stamps the clock in the frame where a new start line appears, found by comparing the count
    // with the stamps taken so far.
    auto record = [&] {
        if (LogCount("BanCheck (Check for Ban) started") > static_cast<int>(starts.size()))
            starts.push_back(Engine::Time::Realtime());
    };
    ASSERT_TRUE(StepUntil([&] { return starts.size() == 4; }, record));
    // Lower bounds, because the request and the frame stepping add to the pause. Four starts give
    // three gaps, of at least 1, 2 and 4 s.
    EXPECT_GE(starts[1] - starts[0], 1.0);
    EXPECT_GE(starts[2] - starts[1], 2.0);
    EXPECT_GE(starts[3] - starts[2], 4.0);
    // Logged after the third failure; a fourth would name a longer pause.
    EXPECT_EQ(LogCount("failed; it starts again in 4 s"), 1);
    banned = false;
    // Without this, step 13 would hold the start at the terms window.
    AcceptTerms();
    ASSERT_TRUE(StepUntil([&] { return ActiveScene() == Game::SceneSetup::kMainMenuScene; }));
}

}  // namespace
}  // namespace Quornix::Testing
