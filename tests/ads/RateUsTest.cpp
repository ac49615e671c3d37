/*
 * Runs the rate-us prompt from a scripted backend through to the claim of its reward. A test
 * describes the player first, enters the main menu, then loads that menu again with a battle
 * count, which is when the prompt may open. From there it presses review or later, sends the app
 * to the background and back, and counts the claim requests to tell whether the reward was asked
 * for.
 */
#include <gtest/gtest.h>

#include <string>

#include "ads/RateUsManager.h"
#include "data/UserData.h"
#include "foundation/windows/SpeakerWindow.h"
#include "foundation/windows/WindowManager.h"
#include "platform/services/AppLifecycle.h"
#include "platform/services/LinkOpener.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "store/rewards/RewardWindow.h"
#include "tests/fixtures/client/StartupRig.h"

namespace Quornix::Testing {
namespace {

constexpr const char* kClaim = "/EconomicsPlayer/StoreRatingReward";

class RateUsTest : public StartupRig {
protected:
    // Call it before EnterMainMenu, so that the answers are in place before the menu can ask for
    // them. The profile list and the current profile are built from the same record and cannot
    // disagree.
    void Player(int level, bool rated) {
        const std::string profile = R"({"Id":"0f0f0f0f-0000-0000-0000-000000000002","Level":)" +
                                    std::to_string(level) + R"(,"isGoogleStoreRatingSet":)" +
                                    (rated ? "true" : "false") + R"(,"IsBanned":false,"RewardReclaimed":true})";
        server.On("/ProfilesPlayer/GetProfiles", FakeBackend::Answer(200, "[" + profile + "]"));
        server.On("/ProfilesPlayer/GetCurrentProfile", FakeBackend::Answer(200, profile));
        server.On("/EconomicsPlayer/StoreRatingRewardSettings", FakeBackend::Answer(200, R"({"GemReward":20})"));
        server.On(kClaim, FakeBackend::Answer(200, R"({"GemAmount":20})"));
    }
    // The menu again after `battles` finished battles of this run.
    void BackFromBattles(int battles) {
        // Set before the load, so that the new menu scene already finds the count.
        Data::UserData::BattleCountInOneGame() = battles;
        app.Scenes().LoadScene(Game::SceneSetup::kMainMenuScene);
        Seconds(0.2);
    }
    // Null when there is no manager, no such window or one that is not shown, so a closed window
    // that still exists counts as gone.
    template <class W>
    static W* Shown() {
        auto* manager = Foundation::WindowManager::Instance();
        W* window = manager ? manager->GetWindowByType<W>() : nullptr;
        return window && window->isShown ? window : nullptr;
    }
    // Taps the guide through whatever it says, for up to `seconds`.
    void TapThroughSpeech(double seconds) {
        Seconds(seconds, [] {
            // Looked up afresh on every call, because the window may be gone by the next one.
            if (SpeakerWindow* speech = Shown<SpeakerWindow>()) speech->Proceed();
        });
    }
};

struct AskCase {
    int level;
    bool rated;
    int battles;
    bool asked;
};

class RateUsAskTest : public RateUsTest, public ::testing::WithParamInterface<AskCase> {};

TEST_P(RateUsAskTest, OnlyAnUnratedPlayerFromLevelThreeIsAskedAfterTheFirstBattleOfTheRun) {
    const AskCase c = GetParam();
    Player(c.level, c.rated);
    EnterMainMenu();
    EXPECT_EQ(Shown<Ads::RateUsWindow>(), nullptr) << "not before any battle";
    BackFromBattles(c.battles);
    Ads::RateUsWindow* window = Shown<Ads::RateUsWindow>();
    EXPECT_EQ(window != nullptr, c.asked);
    EXPECT_EQ(Shown<SpeakerWindow>() != nullptr, c.asked);
    if (window) {
        EXPECT_EQ(window->_rewardCount->text, "20");
    }
}

// Each row but the second breaks one condition: level 2 is too low, a second battle is too late,
// and the level 5 player has already rated.
INSTANTIATE_TEST_SUITE_P(Levels, RateUsAskTest,
                         ::testing::Values(AskCase{2, false, 1, false}, AskCase{3, false, 1, true},
                                           AskCase{3, false, 2, false}, AskCase{5, true, 1, false}));

// Review, then two returns to the app: one claim, announced and rewarded once.
TEST_F(RateUsTest, AReviewIsRewardedOnceHoweverOftenThePlayerComesBack) {
    Player(3, false);
    EnterMainMenu();
    BackFromBattles(1);
    Ads::RateUsWindow* window = Shown<Ads::RateUsWindow>();
    ASSERT_NE(window, nullptr);
    TapThroughSpeech(3);
    window->reviewButton->OnClick();
    EXPECT_EQ(Shown<Ads::RateUsWindow>(), nullptr);
    // Stops the test here if nothing was opened, since back() on an empty list is undefined.
    ASSERT_FALSE(Services::LinkOpener::Current().Opened().empty());
    EXPECT_EQ(Services::LinkOpener::Current().Opened().back(), window->STORE_URL);

    for (int i = 0; i < 2; ++i) {
        Services::AppLifecycle::Current().Pause();
        Seconds(0.1);
        Services::AppLifecycle::Current().Resume();
        TapThroughSpeech(4);
    }
    EXPECT_EQ(RequestCount(kClaim), 1);
    // The profile was served with this flag false, so it must have been set during the run.
    EXPECT_TRUE(Data::UserData::profileController()->CurrentProfile()->isGoogleStoreRatingSet);
    EXPECT_NE(Shown<Store::RewardWindow>(), nullptr);
}

TEST_F(RateUsTest, LaterClosesThePromptAndClaimsNothing) {
    Player(3, false);
    EnterMainMenu();
    BackFromBattles(1);
    Ads::RateUsWindow* window = Shown<Ads::RateUsWindow>();
    ASSERT_NE(window, nullptr);
    window->laterButton->OnClick();
    Seconds(0.1);
    EXPECT_EQ(Shown<Ads::RateUsWindow>(), nullptr);
    // The same return to the app that brings the claim after a review; after "later" it must send
    // nothing.
    Services::AppLifecycle::Current().Pause();
    Services::AppLifecycle::Current().Resume();
    Seconds(0.5);
    EXPECT_EQ(RequestCount(kClaim), 0);
}

}  // namespace
}  // namespace Quornix::Testing
