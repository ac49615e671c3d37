/*
 * Drives the ad mediation service through scripted outcomes and checks which events it raises, in
 * what order and at which frame. The fixture turns events into text lines, and a test steps the
 * application and takes the lines gathered so far. Requests only queue their events, which arrive
 * during a later step, so nothing is heard until a frame has passed. Most scenarios initialise
 * first, then set availability or a script, then show or load. The service belongs to the current
 * application, so each test starts with a new one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/core/Application.h"
#include "platform/services/AdMediation.h"

using namespace Quornix;
using namespace Quornix::Services;

namespace Quornix::Testing {

namespace {

// The tests count frames, not seconds; this is just the time handed to each step.
constexpr double Frame = 1.0 / 60.0;
constexpr const char* Key = "1a2b3c4d";

// Every event of the network as one line, in order.
class MediationTest : public ::testing::Test {
protected:
    // Subscribes before a test acts, so the early events are caught too. Handlers that note a
    // description or placement do so to let a test tell which failure or reward arrived.
    void SetUp() override {
        ads.RewardedVideoAvailabilityChanged.Add(
            [this](bool v) { Note(v ? "video available" : "video gone"); });
        ads.RewardedVideoOpened.Add([this] { Note("video opened"); });
        ads.RewardedVideoRewarded.Add([this](const AdPlacement& p) { Note("rewarded " + p.placementName); });
        ads.RewardedVideoClosed.Add([this] { Note("video closed"); });
        ads.RewardedVideoShowFailed.Add([this](const AdError& e) { Note("video failed " + e.description); });
        ads.OfferwallAvailable.Add([this](bool v) { Note(v ? "wall available" : "wall gone"); });
        ads.OfferwallOpened.Add([this] { Note("wall opened"); });
        ads.OfferwallClosed.Add([this] { Note("wall closed"); });
        ads.OfferwallShowFailed.Add([this](const AdError&) { Note("wall failed"); });
        ads.OfferwallAdCredited.Add([this](const nlohmann::json& m) { Note("credited " + m.dump()); });
        ads.OfferwallGetCreditsFailed.Add(
            [this](const AdError& e) { Note("credits failed " + e.description); });
        ads.InterstitialReady.Add([this] { Note("interstitial ready"); });
        ads.InterstitialLoadFailed.Add([this](const AdError&) { Note("interstitial load failed"); });
        ads.InterstitialShowSucceeded.Add([this] { Note("interstitial shown"); });
        ads.InterstitialShowFailed.Add([this](const AdError&) { Note("interstitial show failed"); });
        ads.InterstitialClicked.Add([this] { Note("interstitial clicked"); });
        ads.InterstitialOpened.Add([this] { Note("interstitial opened"); });
        ads.InterstitialClosed.Add([this] { Note("interstitial closed"); });
    }
    void Note(std::string line) { events.push_back(std::move(line)); }
    // Initialisation finishes during a step, hence the frame before the check. A failed ASSERT
    // leaves only this helper, not the test that called it.
    void Init() {
        ads.Init(Key, {AdUnit::RewardedVideo, AdUnit::Offerwall, AdUnit::Interstitial});
        app.Step(Frame);
        ASSERT_TRUE(ads.IsInitialized());
    }
    // Steps the given number of frames, then hands over the lines and empties the list, so each
    // call returns only what came since the last one. Take(2) joins two frames into one list and
    // no longer shows which frame an event came in.
    std::vector<std::string> Take(int frames = 1) {
        for (int i = 0; i < frames; ++i) app.Step(Frame);
        return std::exchange(events, {});
    }

    // Declared ahead of the reference below, because members are built in this order and Current()
    // needs an application to look in.
    Engine::Application app;
    AdMediation& ads = AdMediation::Current();
    std::vector<std::string> events;
};

TEST_F(MediationTest, InitialisationTakesTheKeyUnitsUserIdAndPauseStates) {
    // Given before Init, the user id must survive it.
    ads.SetUserId("0f8fad5b-d9cb-469f-a165-70867728950e");
    ads.Init(Key, {AdUnit::RewardedVideo, AdUnit::Offerwall});
    EXPECT_FALSE(ads.IsInitialized());
    app.Step(Frame);
    EXPECT_TRUE(ads.IsInitialized());
    ads.ValidateIntegration();
    ads.OnApplicationPause(true);
    ads.OnApplicationPause(false);
    EXPECT_EQ(ads.AppKey(), Key);
    EXPECT_EQ(ads.Units(), (std::vector{AdUnit::RewardedVideo, AdUnit::Offerwall}));
    EXPECT_EQ(ads.UserId(), "0f8fad5b-d9cb-469f-a165-70867728950e");
    EXPECT_EQ(ads.ValidateCount(), 1);
    EXPECT_EQ(ads.PauseStates(), (std::vector{true, false}));
}

TEST_F(MediationTest, MalformedAppKeyIsRefusedWithoutLoggingIt) {
    app.GetLog().StartCapture();
    // Each key departs from the accepted 1a2b3c4d in one way: empty, capital letters, seven
    // characters, nine characters, or a letter beyond f.
    for (const char* key : {"", "1A2B3C4D", "1a2b3c4", "1a2b3c4d5", "1a2b3c4g"}) {
        ads.Init(key, {AdUnit::RewardedVideo});
        app.Step(Frame);
        EXPECT_FALSE(ads.IsInitialized()) << key;
    }
    EXPECT_TRUE(app.GetLog().Contains(Engine::LogLevel::Error, "app key"));
    // Searches for the last refused key, which shares no log line with the words "app key" unless
    // the message quotes it.
    EXPECT_FALSE(app.GetLog().Contains("1a2b3c4g"));
}

TEST_F(MediationTest, RewardedVideoOutcomes) {
    struct Case {
        const char* name;
        RewardedVideoOutcome outcome;
        std::vector<std::string> afterOpen;
    };
    const std::vector<Case> cases = {
        {"watched", RewardedVideoOutcome::Watched, {"rewarded Chests", "video closed", "video available"}},
        {"closed early", RewardedVideoOutcome::ClosedEarly, {"video closed", "video available"}},
    };
    Init();
    ads.SetRewardedVideoAvailable(true);
    EXPECT_EQ(Take(), std::vector<std::string>{"video available"});
    for (const auto& c : cases) {
        // The 2 is the number of frames on screen. The first step raises gone and opened, the
        // second raises nothing, and the third brings the outcome. Both outcomes end with the
        // video available again, which lets the next case start without setting it.
        ads.ScriptRewardedVideo({c.outcome, 2, {}});
        ads.ShowRewardedVideo("Chests");
        EXPECT_FALSE(ads.IsRewardedVideoAvailable()) << "a second video cannot start while one shows";
        EXPECT_TRUE(events.empty()) << c.name;
        EXPECT_EQ(Take(), (std::vector<std::string>{"video gone", "video opened"})) << c.name;
        EXPECT_TRUE(Take().empty()) << c.name << ": still on screen";
        EXPECT_EQ(Take(), c.afterOpen) << c.name;
    }
}

TEST_F(MediationTest, RewardedVideoShowFailures) {
    // Shown before Init on purpose: even this refusal arrives as an event at the next frame, with
    // its own description.
    ads.ShowRewardedVideo();
    EXPECT_EQ(Take(), std::vector<std::string>{"video failed Not initialised"});
    Init();
    ads.ShowRewardedVideo();
    EXPECT_EQ(Take(), std::vector<std::string>{"video failed No ads to show"});
    ads.SetRewardedVideoAvailable(true);
    Take();
    ads.ScriptRewardedVideo({RewardedVideoOutcome::ShowFailed, 1, {520, "Network lost"}});
    ads.ShowRewardedVideo();
    // A failed show raises the failure alone, with no gone or available lines around it, and the
    // video can still be shown afterwards.
    EXPECT_EQ(Take(), std::vector<std::string>{"video failed Network lost"});
    EXPECT_TRUE(ads.IsRewardedVideoAvailable());
}

TEST_F(MediationTest, OfferwallCreditsComeOnRequestOnly) {
    Init();
    ads.SetOfferwallAvailable(true);
    EXPECT_EQ(Take(), std::vector<std::string>{"wall available"});
    // The wall closes with 40 credits earned and stays open for one frame, so two steps cover
    // opening and closing. Closing only adds to the pending credits; no credited line appears
    // until they are asked for.
    ads.ScriptOfferwall({OfferwallOutcome::Closed, 40, 1, {}});
    ads.ShowOfferwall();
    EXPECT_EQ(Take(2),
              (std::vector<std::string>{"wall gone", "wall opened", "wall closed", "wall available"}));
    EXPECT_EQ(ads.PendingCredits(), 40);
    ads.GetOfferwallCredits();
    // The text can be compared whole because the JSON library keeps object keys sorted, which
    // makes the dump the same each time.
    EXPECT_EQ(Take(), std::vector<std::string>{
                          R"(credited {"credits":40,"totalCredits":40,"totalCreditsFlag":false})"});
    ads.GetOfferwallCredits();
    EXPECT_TRUE(Take().empty()) << "nothing new to credit";
    ads.AddOfferwallCredits(5);
    // A failed request must not use up the credits. The 5 stay pending and the next request
    // delivers them, with a total of 40 + 5 = 45.
    ads.FailNextCreditsRequest({521, "Server down"});
    ads.GetOfferwallCredits();
    EXPECT_EQ(Take(), std::vector<std::string>{"credits failed Server down"});
    ads.GetOfferwallCredits();
    EXPECT_EQ(Take(), std::vector<std::string>{
                          R"(credited {"credits":5,"totalCredits":45,"totalCreditsFlag":false})"});
    ads.RaiseOfferwallCredited(nlohmann::json::object());
    EXPECT_EQ(Take(), std::vector<std::string>{"credited {}"});
}

TEST_F(MediationTest, OfferwallUnavailableFailsToShow) {
    Init();
    ads.ShowOfferwall();
    EXPECT_EQ(Take(), std::vector<std::string>{"wall failed"});
}

TEST_F(MediationTest, InterstitialScripts) {
    Init();
    // The leading false makes the load fail, so the show that follows has nothing loaded and fails
    // as well.
    ads.ScriptInterstitial({false, InterstitialOutcome::Shown, 1, {}});
    ads.LoadInterstitial();
    EXPECT_EQ(Take(), std::vector<std::string>{"interstitial load failed"});
    ads.ShowInterstitial();
    EXPECT_EQ(Take(), std::vector<std::string>{"interstitial show failed"});
    ads.ScriptInterstitial({true, InterstitialOutcome::Clicked, 1, {}});
    ads.LoadInterstitial();
    EXPECT_EQ(Take(), std::vector<std::string>{"interstitial ready"});
    EXPECT_TRUE(ads.IsInterstitialReady());
    ads.ShowInterstitial();
    // Opened comes before shown, and the click before the close. Showing uses up the loaded ad, so
    // another load is needed before the next show.
    EXPECT_EQ(Take(2), (std::vector<std::string>{"interstitial opened", "interstitial shown",
                                                 "interstitial clicked", "interstitial closed"}));
    EXPECT_FALSE(ads.IsInterstitialReady());
}

TEST_F(MediationTest, HandlerMayUnsubscribeItselfWhileRaised) {
    Init();
    int calls = 0;
    // Declared before the handler, which captures it by reference: Add returns the id only after
    // the lambda exists, and the event is raised later still, when the id is set.
    int id = 0;
    id = ads.RewardedVideoAvailabilityChanged.Add([&](bool) {
        ++calls;
        ads.RewardedVideoAvailabilityChanged.Remove(id);
    });
    ads.SetRewardedVideoAvailable(true);
    Take();
    // A second change of availability, which would bring the count to 2 if the removal during the
    // first had not held.
    ads.SetRewardedVideoAvailable(false);
    Take();
    EXPECT_EQ(calls, 1);
}

TEST(MediationLifetime, EventsQueuedWhenTheApplicationEndsAreDropped) {
    // Lives outside the inner block so that it outlasts the application and can be read after the
    // end. No frame is stepped inside, so the failed show is still queued when the application
    // goes.
    int raised = 0;
    {
        Engine::Application app;
        AdMediation::Current().Init(Key, {AdUnit::RewardedVideo});
        AdMediation::Current().RewardedVideoShowFailed.Add([&](const AdError&) { ++raised; });
        AdMediation::Current().ShowRewardedVideo();
    }
    EXPECT_EQ(raised, 0);
}

}  // namespace

}  // namespace Quornix::Testing
