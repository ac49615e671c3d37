/*
 * Walks a player through whole store visits by touch: a slot's chest, a gem pack, the next rank, a
 * hero upgrade and the first menu tutorial. PlayerJourneyTest finds windows and buttons through
 * the fixture, taps them, steps the client until the expected window or state is there, plays the
 * rewards to their end and then compares the client's currency with the server's profile.
 * MenuTutorialJourneyTest adds the tutorial start, checks when touches are blocked, and lets a
 * HeadlessPlayer tap its way through the tutorial chest. Most taps depend on the window opened by
 * the tap before, so the order of the steps is part of what is tested.
 */
#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "app/game/HeadlessPlayer.h"
#include "foundation/start/StartupSettings.h"
#include "foundation/widgets/TutorialElementPulsation.h"
#include "foundation/windows/ConfirmWindow.h"
#include "foundation/windows/SpeakerWindow.h"
#include "foundation/windows/WaitingWindow.h"
#include "menu/MainMenuWindow.h"
#include "platform/engine/core/LayerMask.h"
#include "platform/engine/storage/Preferences.h"
#include "platform/ui/UICamera.h"
#include "store/bank/BankWindow.h"
#include "store/chests/ChestWindow.h"
#include "store/chests/ChestsController.h"
#include "store/herostore/HeroStoreWindow.h"
#include "store/rankroad/BattlePassWindow.h"
#include "store/rewards/LevelUpWindow.h"
#include "store/rewards/RewardWindow.h"
#include "tests/fixtures/client/StoreFixture.h"
#include "tests/fixtures/engine/LogLines.h"

namespace Quornix::Testing {
namespace {

using namespace std::chrono_literals;
using Store::RewardType;

// The player reaches everything by touches through the interface camera, on buttons it finds by their
// names among what it sees; no handler is called for it.
class PlayerJourneyTest : public StoreFixture {
protected:
    // Gives the tests a name to call from lambdas without an object; they take a null result as
    // "not on screen".
    template <class W>
    static W* Shown() {
        return ShownWindow<W>();
    }
    // Taps rewards on every step before asking whether it is done, for waits during which a reward
    // window may come up and hold the flow.
    bool TapRewardsUntil(const std::function<bool()>& done) {
        return StepUntil([&] {
            TapRewards();
            return done();
        });
    }
    // Compares at once without stepping the client, so it belongs after the rewards are finished
    // and the client has caught up with the server.
    void ExpectLocalCurrencyIsTheServers() {
        const N::Profile server = ServerProfile();
        EXPECT_EQ(Data::UserData::CurrentGold(), server.SoftCurrencyCount);
        EXPECT_EQ(Data::UserData::CurrentGems(), server.HardCurrencyCount);
    }
    // Passed by name to TapWhenThere, so the menu is looked up when it is needed and may still be
    // missing at the time of the call.
    static Engine::GameObject* MenuWindow() { return Within<Menu::MainMenuWindow>(); }
};

TEST_F(PlayerJourneyTest, AChestStartedFromItsSlotIsOpenedLaterAndEveryRewardWindowIsFinished) {
    Launch();
    ASSERT_TRUE(TapWhenThere("ChestSlot0", MenuWindow));
    ASSERT_TRUE(Shown<Store::ChestWindow>());
    ASSERT_TRUE(Tap("TapButton", Within<Store::ChestWindow>())) << "the new chest asks for the tap";
    // The tap sends a request, so the state is waited for. The lambda uses the chest window
    // without a null check; it has to stay on screen meanwhile.
    ASSERT_TRUE(StepUntil(
        [] { return Shown<Store::ChestWindow>()->State() == Store::ChestWindow::WindowState::WaitForOpen; }));
    // Fatal, because a chest opened here would leave nothing for the second half of the test.
    ASSERT_FALSE(Tap("OpenButton", Within<Store::ChestWindow>())) << "not before its time";
    ASSERT_TRUE(Tap("BackButton", Within<Store::ChestWindow>()));

    // The player comes back once the chest's time is up, a level higher than when they entered.
    Foundation::PlayerPrefsController::SetLevel(Data::UserData::CurrentLevel() + 1);
    // Both the raised level and the moved clock have to be in place before the relaunch, since the
    // new start is what meets them.
    AdvanceServerClock(16min);
    Launch();
    ASSERT_TRUE(StepUntil([] { return Shown<Store::LevelUpWindow>(); })) << "the new level is shown first";
    // The first try comes too early on purpose; the next line repeats the tap until the shield
    // takes it.
    EXPECT_FALSE(Tap("Shield", Within<Store::LevelUpWindow>())) << "not before the shield has come in";
    ASSERT_TRUE(TapWhenThere("Shield", [] { return Within<Store::LevelUpWindow>(); }));
    EXPECT_FALSE(Shown<Store::LevelUpWindow>());
    // With the key gone from the preferences, the level-up is not left pending once its window has
    // closed.
    EXPECT_FALSE(Foundation::PlayerPrefsController::HasKey(Foundation::PlayerPrefsController::LEVEL_UP));
    ASSERT_TRUE(TapWhenThere("ChestSlot0", MenuWindow));
    ASSERT_TRUE(TapWhenThere("OpenButton", [] { return Within<Store::ChestWindow>(); }));
    ASSERT_TRUE(FinishRewards());

    // At least one card reward, the gold and the experience. The size check also guards the index
    // size() - 2 below.
    ASSERT_GE(shown.size(), 3u);
    // The slot's chest opens without a falling chest: its cards, then the gold, then the experience.
    EXPECT_EQ(std::count(shown.begin(), shown.end(), RewardType::Chest), 0);
    EXPECT_EQ(shown[shown.size() - 2], RewardType::Gold);
    EXPECT_EQ(shown.back(), RewardType::Expirience);
    EXPECT_FALSE(Shown<Store::ChestWindow>()) << "the chest window closes with the last reward";
    // The slot is empty again once the chest has been opened.
    EXPECT_FALSE(Store::ChestsController::Current()->GetChestBySlot(0));
    ExpectLocalCurrencyIsTheServers();
    EXPECT_EQ(Data::UserData::CurrentExp(), ServerProfile().Exp);
}

TEST_F(PlayerJourneyTest, TheCurrencyBarLeadsToTheBankWhereAGemPackIsBoughtWithAReceipt) {
    Launch();
    const int gemsBefore = ServerProfile().HardCurrencyCount;
    ASSERT_TRUE(Tap("BankButton")) << "the currency bar's bank button";
    ASSERT_TRUE(Shown<Store::BankWindow>());
    // The gem packs come with the store's prices; the tab shows once they are there.
    ASSERT_TRUE(TapWhenThere("GemsButton", [] { return Within<Store::BankWindow>(); }));
    auto* bank = Shown<Store::BankWindow>();
    // The search is limited to the gem grid, which keeps the tap off buttons of the same name
    // elsewhere in the bank.
    ASSERT_TRUE(Tap("BuyButton", bank->gemsGrid->gameObject())) << "the first gem pack";
    ASSERT_TRUE(FinishRewards());

    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], RewardType::Gems);
    EXPECT_GT(ServerProfile().HardCurrencyCount, gemsBefore) << "credited on the receipt";
    // One purchase leads to exactly one confirmation to the shop, so it is neither left open nor
    // confirmed twice.
    EXPECT_EQ(Services::InAppPurchasing::Current().Confirmations().size(), 1u);
    ExpectLocalCurrencyIsTheServers();
}

TEST_F(PlayerJourneyTest, TheRankButtonLeadsToTheRankRoadWhereTheNextRankIsBought) {
    Launch();
    // With 5000 gems on the server the price of a rank cannot stand in the way.
    EditServerProfile([](N::Profile& p) { p.HardCurrencyCount = 5000; });
    const int rankBefore = Data::UserData::CurrentRank();
    ASSERT_TRUE(Tap("RankButton")) << "the currency bar's rank button";
    ASSERT_TRUE(TapWhenThere("RankUpButton", [] { return Within<Store::BattlePassWindow>(); }));
    // Waits for both the new rank and the end of the waiting window; the rank alone could change
    // while that window still covers the screen.
    ASSERT_TRUE(TapRewardsUntil([&] {
        return Data::UserData::CurrentRank() == rankBefore + 1 && !Shown<Foundation::WaitingWindow>();
    }));
    ASSERT_TRUE(FinishRewards());
    EXPECT_EQ(ServerProfile().Rank, rankBefore + 1);
    ExpectLocalCurrencyIsTheServers();
}

TEST_F(PlayerJourneyTest, AHeroIsUpgradedInTheHeroStoreFromItsSlot) {
    Launch();
    const int goldBefore = ServerProfile().SoftCurrencyCount;
    // Button names count from 1 here, while the menu's arrays hold the same Firearm slot at index
    // 0.
    ASSERT_TRUE(TapWhenThere("Slot1", MenuWindow)) << "the Firearm slot";
    ASSERT_TRUE(Shown<Store::HeroStoreWindow>());
    ASSERT_TRUE(Tap("UpgradeButton", Within<Store::HeroStoreWindow>()));
    ASSERT_TRUE(TapWhenThere("YesButton", [] { return Within<Foundation::ConfirmWindow>(); }));
    // The charge is watched on the server's profile, so the rewards are finished only after the
    // backend has taken the gold.
    ASSERT_TRUE(StepUntil([&] { return ServerProfile().SoftCurrencyCount < goldBefore; }));
    ASSERT_TRUE(FinishRewards());
    ExpectLocalCurrencyIsTheServers();
}

// A new player: the first menu tutorial leads.
class MenuTutorialJourneyTest : public PlayerJourneyTest {
protected:
    // Set in the constructor so that the option is there before a test body starts its first
    // client.
    MenuTutorialJourneyTest() { launch.menuTutorials = true; }
    // The block is read from the interface camera: touches are off while its event mask lacks the
    // UI layer. Without a main camera the answer is false, so callers waiting for the block keep
    // waiting.
    static bool Blocked() {
        const UI::UICamera* camera = UI::UICamera::Main();
        return camera && !camera->eventReceiverMask.Contains(Engine::LayerMask::NameToLayer("UI"));
    }
    // The tutorial battle behind the player: the first tutorial resumes at its chest, which the headless
    // player opens by taps, then it goes on to the next battle.
    void PlayTheTutorialChest() {
        OpenServerStore();
        Engine::Preferences::Current().SetInt("go battle tutor key Step", 2);
        Game::HeadlessPlayer::Options options;
        options.playTutorial = true;
        // The player is a local that must outlive the waits below, as its count of battle presses
        // is read at the end.
        Game::HeadlessPlayer player(client->app, options);
        ASSERT_TRUE(StepUntil([] {
            // The default of -1 keeps a key that has not been written yet from passing for a step.
            return Engine::Preferences::Current().GetInt("chest tutor key Step", -1) == 5;
        })) << "the chest tutorial ran to its end";
        // The tutorial's last step comes before the screen is quiet: the reward and chest windows
        // have to close and the currency counter has to stop before the amounts are compared.
        ASSERT_TRUE(StepUntil([&] {
            return !Shown<Store::RewardWindow>() && !Shown<Store::ChestWindow>() &&
                   !Store::CurrencyWidget::Instance()->IsCountingUp();
        }));
        EXPECT_EQ(LogCount(client->app, "[Player] Opens the chest at once for gems"), 1);
        EXPECT_GE(LogCount(client->app, "[Player] Taps the reward"), 1);
        EXPECT_FALSE(Store::ChestsController::Current()->GetChestBySlot(0));
        ExpectLocalCurrencyIsTheServers();
        // The player goes on by itself after the chest, so this waits for its first press of the
        // battle button.
        ASSERT_TRUE(StepUntil([&] { return player.BattlePresses() == 1; })) << "on to the battle";
        // The guide's window is registered only in the menu; the player looks for it in every scene.
        EXPECT_EQ(LogCount(client->app, "not registered: SpeakerWindow"), 0)
            << "only shown windows are looked at";
    }
};

TEST_F(MenuTutorialJourneyTest, TheBattleButtonStepLeavesOnlyTheBattleButtonToThePlayer) {
    NewClient();
    // The menu is asked for first, so a block seen before the menu is on screen does not count.
    ASSERT_TRUE(StepUntil([] { return MenuWindow() && Blocked(); })) << "the tutorial blocks as it starts";
    EXPECT_FALSE(Tap("BattleButton", MenuWindow())) << "no touch gets through the block";

    // The guide speaks; the player taps the speech on.
    ASSERT_TRUE(StepUntil([] {
        // Each step taps the speech on if it is there and then tests the end state. Both signs are
        // needed: the pulsation on the battle button and the UI layer back in the camera's mask,
        // or the taps below would fail for the wrong reason.
        if (Engine::GameObject* speech = Within<SpeakerWindow>()) Tap("Tap", speech);
        auto* menu = Shown<Menu::MainMenuWindow>();
        UI::Button* battle = menu ? menu->StartBattleButton() : nullptr;
        return battle && battle->gameObject()->GetComponent<UIScripts::TutorialElementPulsation>() &&
               !Blocked();
    })) << "the battle button pulses once the speech is over";

    // The block is gone by now, so these taps fail because of the tutorial step and not because
    // touches are off altogether.
    for (const char* elsewhere : {"GameSettingsButton", "WinStreakButton", "OffersButton", "OfferwallButton"})
        EXPECT_FALSE(Tap(elsewhere, MenuWindow())) << elsewhere;
    EXPECT_FALSE(Tap("BankButton")) << "the currency bar's bank";
    EXPECT_FALSE(Tap("RankButton")) << "the currency bar's rank road";
    EXPECT_FALSE(Shown<Store::BankWindow>());
    EXPECT_FALSE(Shown<Store::BattlePassWindow>());
    // The same tap that failed at the start now goes through.
    EXPECT_TRUE(Tap("BattleButton", MenuWindow()));
}

TEST_F(MenuTutorialJourneyTest, TheHeadlessPlayerOpensTheTutorialChestByTapsAndFinishesItsRewards) {
    NewClient();
    PlayTheTutorialChest();
}

// As the executable runs on its embedded backend on a machine that reaches no outside host: the chest's
// gem button and connection window go by the backend's host.
TEST_F(MenuTutorialJourneyTest, OnALoopbackOnlyMachineTheTutorialChestOpensThroughTheBackendsHost) {
    NewClient();
    Foundation::StartupSettings& startup = Foundation::StartupSettings::Current();
    // After this call the host used for the connection check is the loopback address, which is
    // read back and becomes the one name that resolves.
    startup.CheckInternetThroughWatchdogHost();
    const std::string reachable = startup.WatchdogHost();
    EXPECT_EQ(reachable, "127.0.0.1");
    // The fixed lookup answer is cleared so that the resolver below decides. The resolver keeps
    // its own copy of the host name, and any other name fails.
    client->app.Services().SetHostLookupOverride(std::nullopt);
    client->app.Services().SetResolver([reachable](const std::string& host) { return host == reachable; });
    PlayTheTutorialChest();
    // No connection warning may have come up along the way, even though outside names do not
    // resolve.
    EXPECT_EQ(LogCount(client->app, "Window shown: InternetProblemWindow"), 0);
}

}  // namespace
}  // namespace Quornix::Testing
