/*
 * Plays the first tutorial from the main menu to the chest reward with a whole client, by the
 * test's own input and once by the headless player. Launch() starts a client on an in-process
 * relay, EnterTheTutorialBattle() taps through the guide into the battle, and PlayTheBattle()
 * steps frames until the result scene is active. On each of those frames Play() notes what it sees
 * in a Seen record and acts for the current stage, and the first test judges that record after the
 * battle. Tutorial progress lives in the preferences, where a second Launch() finds it again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "app/game/EscortSceneSetup.h"
#include "app/game/HeadlessPlayer.h"
#include "battle/UIRootGame.h"
#include "battle/escort/KrabController.h"
#include "battle/net/MultiplayerManager.h"
#include "battle/results/EscortResultController.h"
#include "battle/ui/HeroCardSlot.h"
#include "battle/ui/RespawnWindowController.h"
#include "data/UserData.h"
#include "education/EducationBotBehaviourModel.h"
#include "education/EducationRespawnSystem.h"
#include "education/EscortEducationController.h"
#include "education/EscortEducationFabric.h"
#include "education/WarHorseGuide.h"
#include "effects/ultas/UltaButtonController.h"
#include "effects/ultas/UltaController.h"
#include "foundation/widgets/TutorialElementPulsation.h"
#include "foundation/windows/SpeakerWindow.h"
#include "foundation/windows/WindowManager.h"
#include "heroes/DamageHandler.h"
#include "heroes/InputController.h"
#include "heroes/PlayerInstantData.h"
#include "heroes/PlayerLogicRoot.h"
#include "heroes/WeaponsStaticLib.h"
#include "menu/MainMenuWindow.h"
#include "menu/tutorial/TutorialStarter.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/storage/Preferences.h"
#include "platform/net/InProcessNetwork.h"
#include "platform/net/Network.h"
#include "platform/net/NetworkView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Localization.h"
#include "store/chests/ChestInSlot.h"
#include "store/chests/ChestWindow.h"
#include "store/chests/MainMenuWindowChests.h"
#include "store/rewards/RewardWindow.h"
#include "tests/fixtures/client/ClientLaunchFixture.h"

namespace Quornix::Testing {
namespace {

using Education::EscortEducationController;
using Education::EscortEducationStage;
using Stage = EscortEducationStage;

// The battle's progress is stored under this key; a full run writes 0 to 5 and then 10000.
constexpr const char* kProgress = "escort_education";

// May be null, so it is asked for anew on each frame and tested before use.
EscortEducationController* Mode() {
    return EscortEducationController::EducationInstance();
}

// Null when there is no manager, when the manager has no such window, or when the window exists
// but is hidden. A window can close from one frame to the next, so the loops below ask again each
// time.
template <class T>
T* Shown() {
    auto* manager = Foundation::WindowManager::Instance();
    T* window = manager ? manager->GetWindowByType<T>() : nullptr;
    return window && window->isShown ? window : nullptr;
}

// Takes the first living hero without bot logic. That is enough to find the player, because the
// tutorial room holds one player. Null covers the time between a death and the replacement.
Heroes::PlayerLogicRoot* OwnHero() {
    for (auto* hero : Engine::GameObject::FindObjectsOfType<Heroes::PlayerLogicRoot>())
        if (!hero->IsBotLogic() && !hero->IsDead()) return hero;
    return nullptr;
}

std::vector<Heroes::PlayerLogicRoot*> LiveBots() {
    std::vector<Heroes::PlayerLogicRoot*> bots;
    for (auto* hero : Engine::GameObject::FindObjectsOfType<Heroes::PlayerLogicRoot>())
        if (hero->IsBotLogic() && !hero->IsDead()) bots.push_back(hero);
    return bots;
}

// Ends a hero through its DamageHandler and not by shots, so the run does not depend on aim. The
// killer's id travels in the source data, and a hero without a DamageHandler is left alone.
void Kill(Heroes::PlayerLogicRoot* hero, std::int16_t killer) {
    Heroes::HeroGlobalData source;
    source.PlayerID = killer;
    source.team = Heroes::Team::TeamTwo;
    if (auto* damage = hero->GetComponent<Heroes::DamageHandler>()) damage->Death(0, source);
}

// The whole client against the local backend, on an in-process relay, played by the test as a new
// player would: taps through the guides, chooses its hero, moves, turns, kills the bots, uses its ulta
// and walks with the crab.
class EducationBattleTest : public ClientLaunchFixture {
protected:
    // The backend is started once here and serves each client that the test launches.
    EducationBattleTest() : ClientLaunchFixture("quornix-education") { StartBackend(); }
    // The client belongs to the base class, which is destroyed after this class's members.
    // Dropping it here lets it shut down while the relay and the other members still exist.
    ~EducationBattleTest() override { client.reset(); }

    void EnterTheTutorialBattle();
    // The relay is set right after the client is made and before this test steps a frame, so that
    // connections made later already go through it.
    void Launch() {
        NewClient();
        Net::Network::Of(client->app).GetClient().Settings().inProcess = relay;
    }

    // What the run saw, frame by frame.
    struct Seen {
        // A value is added only when it differs from the last one, so 0, 0, 1, 1 is kept as 0, 1.
        std::vector<int> progress;
        std::vector<Stage> stages;
        std::vector<Engine::Vector3> botSpawns;
        bool replacedAtOnce = false;
        // -1 means that no escort entry was ever seen, which differs from an entry with 0 points.
        int playerEscortPoints = -1;
        // Starts as true and can only fall: one bot with another range makes it false for the rest
        // of the run.
        bool firstWeaponRange = true;
    };

    // One frame of the player in the tutorial battle.
    void Play(Seen& seen) {
        EscortEducationController* mode = Mode();
        if (!mode || !mode->CurrentStage()) return;
        auto& prefs = Engine::Preferences::Current();
        // Without the HasKey() check, the default of a key that is not yet written would be
        // recorded as progress.
        if (prefs.HasKey(kProgress) &&
            (seen.progress.empty() || seen.progress.back() != prefs.GetInt(kProgress)))
            seen.progress.push_back(prefs.GetInt(kProgress));
        const Stage stage = mode->CurrentStage()->stageName;
        if (seen.stages.empty() || seen.stages.back() != stage) seen.stages.push_back(stage);
        if (Education::WarHorseParentController* horse = mode->HorseControl.Get())
            if (Education::WarHorseGuide* guide = horse->Guide()) guide->Proceed();
        // Comes before the check for a living hero below, because there is none while the player
        // is still choosing.
        ChooseHero();
        for (Heroes::PlayerLogicRoot* bot : LiveBots()) {
            const Engine::Vector3 at = bot->transform()->Position();
            // Bots are told apart by player id, so each is recorded once, at the place where it
            // was first seen.
            if (std::find(spawned.begin(), spawned.end(), bot->PlayerID()) == spawned.end()) {
                spawned.push_back(bot->PlayerID());
                seen.botSpawns.push_back(at);
                // One timer serves all bots, so a new arrival starts the wait again for those
                // already there.
                botAge = 0;
                // Every tutorial bot fights at the first weapon's distance, whatever it carries.
                auto* brain = bot->GetComponent<Education::EducationBotBehaviourModel>();
                seen.firstWeaponRange =
                    seen.firstWeaponRange && brain &&
                    brain->AttackRange() == Heroes::WeaponsStaticLib::GetWeapon(1, 0).WeaponDistance();
            }
        }
        Heroes::InputController* input = Heroes::InputController::Instance();
        Heroes::PlayerLogicRoot* hero = OwnHero();
        // Leaving here also skips the counters at the end, so botAge grows only in frames where
        // the player has a living hero.
        if (!input || !hero || !mode->IsItPlayer(hero->PlayerID())) return;
        switch (stage) {
            case Stage::JoystickMove:
                // The stick is pressed once and then held. Its x jumps between 200 on even frames
                // and 230 on odd ones, so each frame played brings a real movement of the finger.
                if (!input->IsDrag()) input->joystick->OnTouchPress(true, {200, 200});
                input->joystick->OnTouchDrag({200 + 30.0f * static_cast<float>(frame % 2), 240});
                break;
            case Stage::JoystickRotate:
                // Lets go of the stick from the stage before, so that the turn is made with the
                // touchpad alone.
                input->joystick->OnTouchPress(false, {200, 200});
                if (!input->IsRotate()) input->touchpad->OnTouchPress(true, {1500, 500});
                // The sign flips on each frame: from 40 the first drag goes to x = 1460, the next
                // one to 1540.
                turn = -turn;
                input->touchpad->OnTouchDrag({1500 + turn, 500});
                // The flag keeps this to one death per run; without it every frame of the stage
                // would kill the player again.
                if (!killedPlayer) {
                    // A dead player comes back at once, with a hero of its own.
                    killedPlayer = true;
                    // Read before the kill, as the hero object is gone by the time the ids are
                    // compared.
                    const std::int16_t id = hero->PlayerID();
                    // The Ref turns empty when the object is destroyed, which a raw pointer could
                    // not show. From the removal on, hero must not be used.
                    Engine::Ref<Heroes::PlayerLogicRoot> dead(hero);
                    Kill(hero, 0);
                    // These frames run without Play(), so ChooseHero() cannot click a card and the
                    // replacement has to come without the player's help.
                    StepUntil([&] { return !dead; }, 400);
                    // From the dead hero's removal: no hero choice, no wait.
                    for (int f = 0; f < 2 && !seen.replacedAtOnce; ++f) {
                        Heroes::PlayerLogicRoot* next = OwnHero();
                        // The new hero must be alive, be the mode's player and carry the same
                        // player id as the dead one. Two looks, one frame apart, are the whole
                        // allowance.
                        seen.replacedAtOnce = next && mode->PlayerWasChoosen() &&
                                              mode->IsItPlayer(next->PlayerID()) && id == next->PlayerID();
                        Frame();
                    }
                    const auto* root = Battle::UIRootGame::Instance();
                    EXPECT_FALSE(root->respawnWindowController->IsRespawnWindowActive);
                }
                break;
            case Stage::BotAttack:
            case Stage::StormCastle:
                // Ends the turn begun in the stage before, so the touchpad is not held during the
                // fight.
                input->touchpad->OnTouchPress(false, {1500, 500});
                KillBots(hero);
                if (stage == Stage::StormCastle) StayByTheCrab(mode, hero);
                break;
            case Stage::UltaPlay:
                // The click goes through the UI root, and only once the mode's button reports that
                // it is ready.
                if (Effects::Ulta::UltaButtonController* button = mode->GetUltaButtonController();
                    button && button->IsReady())
                    Battle::UIRootGame::Instance()->OnUltaButtonClick();
                KillBots(hero);
                break;
            case Stage::KrabForward:
                StayByTheCrab(mode, hero);
                break;
            default:
                break;
        }
        ++frame;
        botAge += kFrame;
    }

    // The half second counts from the newest bot's arrival, since Play() sets botAge back to 0 for
    // each new one. Until then nothing dies, so a steady flow of new bots would keep the earlier
    // ones alive as well.
    void KillBots(Heroes::PlayerLogicRoot* hero) {
        if (botAge < 0.5) return;
        for (Heroes::PlayerLogicRoot* bot : LiveBots()) Kill(bot, hero->PlayerID());
    }

    // Places the hero beside the crab, 3 units off along x, without walking it there. Play()
    // repeats this on each frame so that the hero keeps up with a moving crab. An absent or
    // inactive crab leaves the hero where it is.
    static void StayByTheCrab(EscortEducationController* mode, Heroes::PlayerLogicRoot* hero) {
        Battle::KrabController* crab = mode->KrabControl.Get();
        if (!crab || !crab->gameObject()->ActiveInHierarchy()) return;
        hero->transform()->SetPosition(crab->transform()->Position() + Engine::Vector3(3, 0, 0));
    }

    // Clicks the first card that holds a hero, may respawn and takes touches, then stops, so one
    // call makes at most one choice. With the window closed it does nothing, which lets Play()
    // call it at any stage.
    static void ChooseHero() {
        auto* root = Battle::UIRootGame::Instance();
        auto* window = root ? root->respawnWindowController.Get() : nullptr;
        if (!window || !window->IsRespawnWindowActive) return;
        for (const auto& ref : window->_heroSlotController->_heroCards) {
            Battle::HeroCardSlot* card = ref.Get();
            if (!card || !card->IsHeroInSlot() || !card->CanRespawn || !card->TouchEnabled()) continue;
            card->OnClick();
            return;
        }
    }

    // Plays the tutorial battle to the escort result.
    Seen PlayTheBattle() {
        Seen seen;
        StepUntil(
            [&] {
                Play(seen);
                // The points are copied on each frame, so the record keeps the last value seen
                // even when the mode is gone. Entry 0 is read as the player's.
                if (EscortEducationController* mode = Mode())
                    if (const auto* player =
                            mode->EscortHeroEntries().empty() ? nullptr : &mode->EscortHeroEntries()[0])
                        seen.playerEscortPoints = player->EscortPoints;
                return client->app.Scenes().ActiveScene().Name() == Game::EscortSceneSetup::kResultScene;
            },
            20000);
        // Reached after the frame limit as well as after a finished battle, so only the active
        // scene tells a caller which of the two it was.
        return seen;
    }

    // Shared by the clients that a test launches one after the other, so a restart stays on the
    // same relay.
    std::shared_ptr<Net::InProcessNetwork> relay = std::make_shared<Net::InProcessNetwork>(7);
    std::vector<std::int16_t> spawned;
    double botAge = 0;
    int frame = 0;
    float turn = 40;
    bool killedPlayer = false;
};

// A new player in the main menu: the guide speaks, then the pulsing battle button opens the tutorial
// battle.
void EducationBattleTest::EnterTheTutorialBattle() {
    ASSERT_TRUE(StepUntil([&] { return client->InMainMenu() && Shown<SpeakerWindow>(); }))
        << "the first tutorial's guide speaks in the main menu";
    // A speech can hold several messages, so Proceed() is called until the window is gone.
    ASSERT_TRUE(StepUntil([] {
        if (SpeakerWindow* speech = Shown<SpeakerWindow>()) speech->Proceed();
        return !Shown<SpeakerWindow>();
    }));
    Menu::MainMenuWindow* menu = Shown<Menu::MainMenuWindow>();
    ASSERT_NE(menu, nullptr);
    // Waiting for the pulsation makes sure that the tutorial has reached the button before it is
    // clicked.
    ASSERT_TRUE(StepUntil([&] {
        return menu->StartBattleButton()->gameObject()->GetComponent<UIScripts::TutorialElementPulsation>();
    }));
    menu->StartBattleButton()->OnClick();
    ASSERT_TRUE(StepUntil([] { return Mode() && Mode()->IsEducationStart(); }, 3000))
        << "the battle button of a fresh player opens the tutorial battle";
}

TEST_F(EducationBattleTest, AFreshPlayerPlaysTheFirstTutorialThroughTheTutorialBattleToTheChestReward) {
    Launch();
    EnterTheTutorialBattle();
    // A failed ASSERT in a helper only leaves the helper, so the test has to look for the failure
    // and stop by itself.
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(client->app.Scenes().ActiveScene().Name(), "Training_Scene");
    EXPECT_EQ(Net::Network::Client().CurrentRoom()->MaxPlayers(), 1);

    const Seen seen = PlayTheBattle();
    ASSERT_EQ(client->app.Scenes().ActiveScene().Name(), Game::EscortSceneSetup::kResultScene)
        << "the last stage reached: " << (seen.stages.empty() ? -1 : static_cast<int>(seen.stages.back()));
    EXPECT_EQ(seen.stages, (std::vector<Stage>{Stage::SelectHero, Stage::JoystickMove, Stage::JoystickRotate,
                                               Stage::BotAttack, Stage::UltaPlay, Stage::KrabForward,
                                               Stage::StormCastle}));
    EXPECT_EQ(seen.progress, (std::vector<int>{0, 1, 2, 3, 4, 5, 10000}));
    auto& prefs = Engine::Preferences::Current();
    EXPECT_EQ(prefs.GetInt("GameTutorial_GameStart"), 1);
    EXPECT_TRUE(seen.replacedAtOnce) << "the dead player's hero is replaced at once";
    EXPECT_TRUE(seen.firstWeaponRange) << "each bot's attack range is the first weapon's distance";
    EXPECT_GT(seen.playerEscortPoints, 0) << "the player stood by the crab";
    EXPECT_DOUBLE_EQ(Engine::Time::TimeScale(), 1) << "no slow motion after the battle";
    // The bots come in at the defenders' last or first point, in turn with every other placement (the
    // player's as well): never at the middle one.
    ASSERT_EQ(seen.botSpawns.size(), 3u);
    // The sign is dropped because both end points are allowed: x = -6.8 is 0.8 away from 6 and
    // passes, while x = 0.4 is 5.6 away and fails. The two checks that follow tell the sides
    // apart.
    for (std::size_t i = 0; i < seen.botSpawns.size(); ++i)
        EXPECT_NEAR(std::abs(seen.botSpawns[i].x), 6, 1.5) << i;
    EXPECT_GT(seen.botSpawns[0].x, 0) << "the first spawn of the bots' side takes its last point";
    EXPECT_LT(seen.botSpawns[1].x, 0) << "the next one its first";
    // The ids were collected during the battle, and GetBot() still has to know them after it.
    for (std::int16_t id : spawned) {
        EXPECT_GE(id, 1000) << "bot ids lie above every player's";
        EXPECT_TRUE(Education::EscortEducationFabric::GetBot(id));
    }

    // Back in the menu the chest tutorial leads to the battle's chest and its reward.
    ASSERT_TRUE(StepUntil(
        [&] {
            // The loop reacts to whichever window is up on a frame, so the client sets the order
            // of the taps and not the test.
            if (SpeakerWindow* speech = Shown<SpeakerWindow>()) speech->Proceed();
            if (auto* result = Engine::GameObject::FindObjectOfType<Battle::EscortResultController>())
                if (UI::Button* button = result->_continueButton.Get();
                    button && button->IsEnabled() && button->gameObject()->ActiveInHierarchy())
                    button->OnClick();
            if (Store::ChestWindow* chest = Shown<Store::ChestWindow>()) {
                // After the guide's word on the chest window.
                if (chest->State() == Store::ChestWindow::WindowState::NeedTap &&
                    prefs.GetInt("chest tutor key Step", -1) == 3)
                    chest->_buttonTap->OnClick();
                // The state is read again after each click, so one frame can pass through more
                // than one of these cases.
                if (chest->State() == Store::ChestWindow::WindowState::ReadyForOpen)
                    chest->_buttonOpen->OnClick();
                // Pays with gems, so the test does not have to sit out the chest's waiting time.
                if (chest->State() == Store::ChestWindow::WindowState::WaitForOpen)
                    chest->_buttonOpenWithGems->OnClick();
            } else if (Menu::MainMenuWindow* m = Shown<Menu::MainMenuWindow>();
                       m && !Shown<SpeakerWindow>() && prefs.GetInt("chest tutor key Step", -1) >= 1) {
                // The guide has pointed at the chest: the player taps it.
                auto* strip = m->gameObject()->GetComponentInChildren<Store::MainMenuWindowChests>(true);
                // Without a strip or a chest in it nothing is tapped, and the next frame tries
                // again.
                if (Store::ChestInSlot* slot = strip ? strip->FirstChest() : nullptr) slot->OnChestClick();
            }
            return Shown<Store::RewardWindow>() != nullptr;
        },
        20000))
        << "the chest tutorial ends at the reward window";
    // The -1 is the default for a key that was never written, which keeps "not begun" apart from a
    // stored step 0.
    EXPECT_TRUE(StepUntil([&] { return prefs.GetInt("go battle tutor key Step", -1) == 3; }, 200))
        << "the first tutorial has run to its end; the chest tutorial is at "
        << prefs.GetInt("chest tutor key Step", -1) << ", on top "
        << typeid(*Foundation::WindowManager::Instance()->TopWindow()).name();

    // Done with the first tutorial, the battle button asks for the escort round.
    ASSERT_TRUE(StepUntil([] { return Battle::MultiplayerManager::Instance()->IsEducationComplete(); }, 500));
    Menu::MainMenuWindow* menu =
        Foundation::WindowManager::Instance()->GetWindowByType<Menu::MainMenuWindow>();
    menu->StartBattleButton()->OnClick();
    EXPECT_EQ(Battle::MultiplayerManager::Instance()->GetCurrentGameMode(), Battle::GameModeType::Escort);
}

// Stops the first client between the battle and the opening of the chest. The second client has to
// go by what was stored: the battle part is done, the chest part is not.
TEST_F(EducationBattleTest, AfterTheTutorialBattleARestartGoesOnAtTheChestTutorial) {
    Launch();
    EnterTheTutorialBattle();
    ASSERT_FALSE(HasFatalFailure());
    PlayTheBattle();
    auto& prefs = Engine::Preferences::Current();
    ASSERT_TRUE(StepUntil(
        [&] {
            if (auto* result = Engine::GameObject::FindObjectOfType<Battle::EscortResultController>())
                if (UI::Button* button = result->_continueButton.Get();
                    button && button->IsEnabled() && button->gameObject()->ActiveInHierarchy())
                    button->OnClick();
            // Step 2 is the place to stop, since step 3 is reached only after the chest has been
            // dealt with.
            return prefs.GetInt("go battle tutor key Step", -1) == 2;
        },
        3000))
        << "the battle step ends when the result has put the chest in its slot";

    // The app is closed before the chest is opened, and started again.
    Launch();
    ASSERT_TRUE(StepUntil([&] { return client->InMainMenu() && Shown<SpeakerWindow>(); }));
    EXPECT_EQ(Shown<SpeakerWindow>()->TextMessages,
              (std::vector<std::string>{UI::Localization::Get("WarHorse_Msg004"),
                                        UI::Localization::Get("WarHorse_Msg005")}))
        << "the guide speaks of the chest, not of the battle";
    Menu::MainMenuWindow* menu = Shown<Menu::MainMenuWindow>();
    ASSERT_NE(menu, nullptr);
    // Without the pulsation the player is not sent into the tutorial battle a second time.
    EXPECT_EQ(menu->StartBattleButton()->gameObject()->GetComponent<UIScripts::TutorialElementPulsation>(),
              nullptr);
    // The chest part belongs to the tutorial too, so a finished battle alone does not complete it.
    EXPECT_FALSE(Battle::MultiplayerManager::Instance()->IsEducationComplete());
}

}  // namespace
}  // namespace Quornix::Testing

namespace Quornix::Testing {
namespace {

// The test gives no input here: the headless player acts while frames are stepped, and the test
// only watches the stages and the stored steps.
TEST_F(EducationBattleTest, TheHeadlessPlayerToldToPlaysTheTutorialBattleAndItsChest) {
    Launch();
    // Made after Launch(), as it works on that client's app. Being a local, it is gone before the
    // fixture drops the client.
    Game::HeadlessPlayer player(client->app, Game::HeadlessPlayer::Options{true});
    std::vector<Stage> stages;
    const bool result = StepUntil(
        [&] {
            if (EscortEducationController* mode = Mode(); mode && mode->CurrentStage())
                if (stages.empty() || stages.back() != mode->CurrentStage()->stageName)
                    stages.push_back(mode->CurrentStage()->stageName);
            return client->app.Scenes().ActiveScene().Name() == Game::EscortSceneSetup::kResultScene;
        },
        30000);
    ASSERT_TRUE(result) << "the last stage reached: "
                        << (stages.empty() ? -1 : static_cast<int>(stages.back()));
    // The same seven stages as in the played run. A stage is noted whenever it differs from the
    // last one, so a return to an earlier stage would raise the count.
    EXPECT_EQ(stages.size(), 7u);
    auto& prefs = Engine::Preferences::Current();
    EXPECT_TRUE(StepUntil([&] { return prefs.GetInt("go battle tutor key Step", -1) == 3; }, 20000))
        << "the chest tutorial at " << prefs.GetInt("chest tutor key Step", -1);
}

}  // namespace
}  // namespace Quornix::Testing
