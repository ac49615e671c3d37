/*
 * Starts the client up to the main menu against a scripted server and checks what the menu
 * requests, shows and enables. Tests that need a certain player or reply script it before
 * EnterMenu, because the profile is read on the way in. Loading the main menu scene again stands
 * for a second visit, and the request counts, which keep adding up over both visits, tell what is
 * repeated. The last two tests work on the menu's buttons directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/RateUsManager.h"
#include "battle/net/MultiplayerManager.h"
#include "data/UserData.h"
#include "foundation/windows/SpeakerWindow.h"
#include "foundation/windows/WindowManager.h"
#include "menu/MainMenuScene.h"
#include "menu/MainMenuWindow.h"
#include "platform/ui/Button.h"
#include "store/rewards/RewardWindow.h"
#include "tests/fixtures/client/StartupRig.h"

namespace Quornix::Testing {
namespace {

constexpr const char* kReclaim = "/ReclaimPlayer/ReclaimPurchases";
constexpr const char* kPurchasedOffers = "/OfferPlayer/GetPurchasedOffers";

class MainMenuTest : public StartupRig {
protected:
    // The flag goes into both the profile list and the current profile, so the client gets the
    // same answer whichever route it reads.
    void ProfileReclaimed(bool reclaimed) {
        const std::string flag = reclaimed ? "true" : "false";
        server.On("/ProfilesPlayer/GetProfiles",
                  FakeBackend::Answer(200, R"([{"Id":"0f0f0f0f-0000-0000-0000-000000000002","Level":0,)"
                                           R"("RewardReclaimed":)" +
                                               flag + "}]"));
        server.On("/ProfilesPlayer/GetCurrentProfile",
                  FakeBackend::Answer(200, R"({"IsBanned":false,"RewardReclaimed":)" + flag + "}"));
    }

    void EnterMenu() { EnterMainMenu(); }

    // Null until both the manager and the menu window exist, which is why the tests assert on it
    // after EnterMenu.
    static Menu::MainMenuWindow* Window() {
        auto* manager = Foundation::WindowManager::Instance();
        return manager ? manager->GetWindowByType<Menu::MainMenuWindow>() : nullptr;
    }
    // Each link is tested before the next is followed, so a missing controller or profile also
    // reads as not reclaimed.
    static bool Reclaimed() {
        const auto* profiles = Data::UserData::profileController();
        return profiles && profiles->CurrentProfile() && profiles->CurrentProfile()->RewardReclaimed;
    }
    // The manager can still hold a window that is hidden, so finding it is not enough. Null means
    // no manager, no such window, or one that is not shown.
    template <class W>
    static W* Shown() {
        auto* manager = Foundation::WindowManager::Instance();
        W* window = manager ? manager->GetWindowByType<W>() : nullptr;
        return window && window->isShown ? window : nullptr;
    }
    static bool RewardShown() {
        auto* manager = Foundation::WindowManager::Instance();
        auto* reward = manager ? manager->GetWindowByType<Store::RewardWindow>() : nullptr;
        return reward && reward->isShown;
    }
};

TEST_F(MainMenuTest, StartShowsTheHubWithTheCurrencyBarAsksForOffersAndPromptsAfterTheRunsFirstBattle) {
    // An unrated player of the prompt's level, past the first menu tutorial: no guide over the hub.
    const std::string profile = R"({"Id":"0f0f0f0f-0000-0000-0000-000000000002","Level":3,)"
                                R"("isGoogleStoreRatingSet":false,"IsBanned":false,"RewardReclaimed":true})";
    // The list route needs an array, so the same object is wrapped in brackets; both routes then
    // describe one player.
    server.On("/ProfilesPlayer/GetProfiles", FakeBackend::Answer(200, "[" + profile + "]"));
    server.On("/ProfilesPlayer/GetCurrentProfile", FakeBackend::Answer(200, profile));
    // Reading and posting the progress give the same answer, so a post during the start cannot
    // change which tutorials count as done.
    for (const char* route :
         {"/TutorialPlayer/GetProfileTutorialProgress", "/TutorialPlayer/SetProfileTutorialProgress"})
        server.On(route, FakeBackend::Answer(200, R"({"BattleAndChestTutorialComplete":true,)"
                                                  R"("SecondCharacterTutorialComplete":false,)"
                                                  R"("SecondWeaponTutorialComplete":false,)"
                                                  R"("CharacterUpgradeTutorialComplete":false})"));
    EnterMenu();
    ASSERT_NE(Window(), nullptr);
    // Window() is known to be non-null here. If another kind of window is on top, the cast gives
    // null and the comparison fails.
    EXPECT_EQ(dynamic_cast<Menu::MainMenuWindow*>(Foundation::WindowManager::Instance()->TopWindow()),
              Window())
        << "a guide over the hub";
    EXPECT_TRUE(Window()->showWidget);
    EXPECT_TRUE(Window()->showLevelPanel);
    EXPECT_TRUE(Window()->enableBankButton);
    EXPECT_FALSE(Window()->_testRoomButton->ActiveSelf());
    // This count is the base for the second visit, where one more request makes 2.
    EXPECT_EQ(RequestCount(kPurchasedOffers), 1) << "the offers are asked for on the menu's start";
    EXPECT_EQ(Shown<Ads::RateUsWindow>(), nullptr) << "no prompt before the run's first battle";

    // Back from the run's first battle: the offers again, and the prompt.
    Data::UserData::BattleCountInOneGame() = 1;
    // The battle count is raised before this load because the menu looks at it as it starts; the
    // same scene without a battle showed no prompt above.
    app.Scenes().LoadScene(Game::SceneSetup::kMainMenuScene);
    // The loaded scene needs some frames to start and send its requests before they are counted.
    Seconds(0.2);
    EXPECT_EQ(RequestCount(kPurchasedOffers), 2);
    EXPECT_NE(Shown<Ads::RateUsWindow>(), nullptr);
}

// The requests field is the number for one visit; after the second visit the test expects twice as
// many.
struct ReclaimCase {
    bool alreadyReclaimed;
    int gems;
    int requests;
    bool rewardShown;
};

class MainMenuReclaimTest : public MainMenuTest, public ::testing::WithParamInterface<ReclaimCase> {};

// Only the backend marks a profile reclaimed: until a reloaded profile carries the flag, every visit of the
// menu asks again.
TEST_P(MainMenuReclaimTest, AsksOnlyUnreclaimedProfilesOnceAndShowsOnlyPositiveGems) {
    const ReclaimCase c = GetParam();
    ProfileReclaimed(c.alreadyReclaimed);
    // The reply is built from the case, for example {"GemAmount":50}.
    server.On(kReclaim, R"({"GemAmount":)" + std::to_string(c.gems) + "}");
    EnterMenu();
    ASSERT_NE(Window(), nullptr);
    EXPECT_EQ(RequestCount(kReclaim), c.requests);
    EXPECT_EQ(Reclaimed(), c.alreadyReclaimed) << "the client never sets the flag itself";
    // The reward follows the guide's speech, which the player taps through.
    StepUntil([] { return RewardShown(); },
              [] {
                  // The speech is looked up again on each call, since it may not have come yet or
                  // may already have left.
                  auto* speech = Foundation::WindowManager::Instance()->GetWindowByType<SpeakerWindow>();
                  if (speech && speech->isShown) speech->Proceed();
              },
              5);
    // Two of the three cases expect no reward, so the result of the wait is not used and the state
    // at its end decides.
    EXPECT_EQ(RewardShown(), c.rewardShown);

    app.Scenes().LoadScene(Game::SceneSetup::kMainMenuScene);
    Seconds(0.2);
    // An unreclaimed profile goes from 1 request to 2, while a reclaimed one stays at 0, since
    // twice nothing is nothing.
    EXPECT_EQ(RequestCount(kReclaim), 2 * c.requests);
}

// The first case offers 50 gems to a reclaimed profile, so the flag alone must hold back the
// request. The second does ask, but 0 gems show no reward. The third has both an unset flag and
// gems, and shows it.
INSTANTIATE_TEST_SUITE_P(Replies, MainMenuReclaimTest,
                         ::testing::Values(ReclaimCase{true, 50, 0, false}, ReclaimCase{false, 0, 1, false},
                                           ReclaimCase{false, 50, 1, true}));

TEST_F(MainMenuTest, FailedReclaimShowsNothingAndAsksAgainOnTheNextVisit) {
    // The profile replies keep saying false after the failure as well, so the second visit meets
    // an unreclaimed profile again.
    ProfileReclaimed(false);
    server.On(kReclaim, FakeBackend::Answer(500, "{}"));
    EnterMenu();
    EXPECT_EQ(RequestCount(kReclaim), 1);
    EXPECT_FALSE(Reclaimed());
    EXPECT_FALSE(RewardShown());
    app.Scenes().LoadScene(Game::SceneSetup::kMainMenuScene);
    Seconds(0.2);
    // One request for each visit: the failed one is neither repeated within its visit nor
    // remembered as done.
    EXPECT_EQ(RequestCount(kReclaim), 2);
}

TEST_F(MainMenuTest, BattleButtonStartsTheTutorialBattleOnceHoweverOftenItIsPressed) {
    EnterMenu();
    UI::Button* battle = Window()->StartBattleButton();
    ASSERT_NE(battle, nullptr);
    // The two presses follow each other with no frame between them, so the second arrives before
    // the scene change could take the button away.
    battle->OnClick();
    battle->OnClick();
    EXPECT_TRUE(Window()->JoinRequested());
    EXPECT_EQ(Battle::MultiplayerManager::Instance()->GetCurrentGameMode(),
              Battle::GameModeType::EscortEducation);
    // The load is given time to begin, and a second one would have time to log its line too.
    Seconds(0.1);
    EXPECT_EQ(LogCount("[Loader] Loading the loader scene"), 1);
}

TEST_F(MainMenuTest, TutorialSetsKeepTheBattleButtonOrNothingAndEnableAllGivesEverythingBack) {
    EnterMenu();
    Menu::MainMenuWindow* w = Window();
    // The expected lists below have ten entries, five widgets and five slots, so another number of
    // slots must stop the test here.
    ASSERT_EQ(w->_slotIcons.size(), 5u);
    auto state = [&] {
        // The battle button comes first, then settings and win streak, then the two offer widgets,
        // then the slots. Buttons are read by their enabled state and the offer widgets by being
        // active, because those are hidden and not greyed.
        std::vector<bool> s{w->_battle_Button->IsEnabled(), w->gameSettings->IsEnabled(),
                            w->winStreakButton->IsEnabled(), w->_offerWidget->ActiveSelf(),
                            w->_offerwallWidget->ActiveSelf()};
        for (const auto& slot : w->_slotIcons) s.push_back(slot->IsEnabled());
        return s;
    };
    w->DisableNotStartButton();
    EXPECT_EQ(state(),
              (std::vector<bool>{true, false, false, false, false, false, false, false, false, false}));
    // DisableAll runs on top of the earlier set and must take the battle button as well; one
    // EnableAll then undoes both calls.
    w->DisableAll();
    EXPECT_EQ(state(), std::vector<bool>(10, false));
    w->EnableAll();
    EXPECT_EQ(state(), std::vector<bool>(10, true));
}

}  // namespace
}  // namespace Quornix::Testing
