/*
 * Builds the battle interface from its templates and steps the engine frame by frame through
 * spawns, deaths, hero cards, menus, the end of a battle, the escort HUD and the statistics table.
 * BattleModeLink joins the interface to the game mode: the rig fills its hooks with lambdas that
 * record what the interface asks for, and tests raise its events as a mode would. Time is counted
 * in frames, 60 to a second, so delays are checked shortly before and shortly after they end.
 * Static calls such as ShowDeathCounterScreen act on the current interface, which is why a rig has
 * to exist before them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "battle/HeroTemplates.h"
#include "battle/UIRootGame.h"
#include "battle/net/MultiplayerManager.h"
#include "battle/results/EscortStatisticPanelController.h"
#include "battle/ui/BattleModeLink.h"
#include "battle/ui/BattleUiTemplates.h"
#include "battle/ui/CircleWithNumberUI.h"
#include "foundation/pools/LocalObjectPool.h"
#include "foundation/util/StaticUtilites.h"
#include "heroes/BodyFixedPoints.h"
#include "heroes/weapons/WeaponTemplateTypes.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/LayerMask.h"

namespace Quornix::Testing {

using namespace Battle;
using VantrelLab::Nivorn::ClassCategory;
using VantrelLab::Nivorn::RarityLevel;

namespace {

// The battle interface from its template in an escort battle, with the mode's hooks recorded.
struct Interface {
    Engine::Application app;
    // Declared after app because members are built in this order and destroyed in reverse: the
    // scope refers to app and must end first.
    Engine::Application::Scope scope{app};
    UIRootGame* ui = nullptr;
    std::vector<ClassCategory> created;
    std::vector<int> endCameraWinners;
    // Answer of the isForceRespawn hook. A test sets it before CreatePlayer to have the spawn
    // count as forced.
    bool forced = false;

    explicit Interface(GameModeType mode = GameModeType::Escort) {
        // The cards' hero models and weapons come from the battle's own templates, through the pool.
        Heroes::WeaponTemplateTypes::Register(app.GetResources());
        app.GetResources().LoadTemplateFolder();
        Heroes::HeroTemplates::Register(app.GetResources());
        Engine::GameObject::Create("Pool")->AddComponent<Foundation::LocalObjectPool>();
        BattleUiTemplates::Register(app.GetResources());
        Engine::GameObject::Create("Manager")->AddComponent<MultiplayerManager>()->currentGameMode = mode;
        // Several hooks capture this, so a rig must stay where it was built and outlive their use.
        // Tests that need another answer replace a hook afterwards, since the constructor sets
        // them all anew.
        BattleModeLink& link = BattleModeLink::Current();
        link.isNeedForceRespawn = [] { return true; };
        link.createPlayer = [this](ClassCategory c) { created.push_back(c); };
        link.isForceRespawn = [this] { return forced; };
        link.localPlayerTeam = [] { return 2; };
        link.showEndGameCamera = [this](const Engine::Vector3&, int winner) {
            endCameraWinners.push_back(winner);
        };
        ui = app.GetResources().Instantiate(BattleUiTemplates::Root)->GetComponent<UIRootGame>();
        app.Run(1);
    }
    // Turns seconds into whole frames, 9.9 into 594 and 0.2 into 12. Rounding keeps a product that
    // falls just under a whole number from losing a frame.
    void Seconds(double s) { app.Run(static_cast<int>(std::lround(s * 60))); }
    RespawnWindowController& Window() { return *ui->respawnWindowController; }
    HeroSlotsController& Cards() { return *Window()._heroSlotController; }
    // Three filled slots: a card each for Firearm, Melee and Expolde; Electro stays empty.
    void FillThreeCards() {
        Cards().BuildCards({{ClassCategory::Firearm, 1, 5, RarityLevel::Simple},
                            {ClassCategory::Melee, 2, 6, RarityLevel::Middle},
                            {ClassCategory::Expolde, 3, 7, RarityLevel::Special}});
    }
    bool Available(ClassCategory c) { return Cards().CardOf(c)->CanRespawn; }
};

TEST(BattleInterface, TheForcedSpawnComesTenSecondsAfterTheStartUnlessAHeroIsChosen) {
    Interface rig;
    RespawnPlayerTimer* timer = rig.ui->forceSpawnTimer.Get();
    // The mode's spawner makes a hero through the interface when the countdown ends.
    auto forcedSpawn = timer->OnEndTimer.Connect([&] {
        rig.forced = true;
        rig.ui->CreatePlayer(ClassCategory::Melee);
    });
    BattleModeLink::Current().OnStartGame.Invoke();
    EXPECT_TRUE(timer->gameObject()->ActiveSelf());
    // 594 of 600 frames have passed. The label shows whole seconds rounded down, so it already
    // reads "0" with a tenth of a second left and no hero made.
    rig.Seconds(9.9);
    EXPECT_TRUE(rig.created.empty());
    EXPECT_EQ(timer->timerText->text, "0");
    // Twelve more frames cross the end. The vector holding exactly one entry also shows that the
    // event was raised once.
    rig.Seconds(0.2);
    ASSERT_EQ(rig.created, (std::vector<ClassCategory>{ClassCategory::Melee}));
    EXPECT_FALSE(timer->IsRunning());
    EXPECT_FALSE(timer->gameObject()->ActiveSelf());

    // A hero chosen in time stops the countdown.
    Interface early;
    BattleModeLink::Current().OnStartGame.Invoke();
    early.Seconds(3);
    early.ui->CreatePlayer(ClassCategory::Firearm);
    // Seven seconds were left, so ten would have let the countdown end if choosing a hero had not
    // stopped it.
    early.Seconds(10);
    EXPECT_EQ(early.created, (std::vector<ClassCategory>{ClassCategory::Firearm}));
    EXPECT_FALSE(early.ui->forceSpawnTimer->IsRunning());
}

TEST(BattleInterface, NoForcedSpawnWithoutARecordedModeOrWhenTheModeWantsNone) {
    // The rig's hook still answers true here, so it is the battle type that prevents the
    // countdown. For the tutorial below the hook itself answers false.
    Interface test(GameModeType::BattleTest);
    BattleModeLink::Current().OnStartGame.Invoke();
    EXPECT_FALSE(test.ui->forceSpawnTimer->IsRunning());
    Interface tutorial(GameModeType::EscortEducation);
    BattleModeLink::Current().isNeedForceRespawn = [] { return false; };
    BattleModeLink::Current().OnStartGame.Invoke();
    EXPECT_FALSE(tutorial.ui->forceSpawnTimer->IsRunning());
    EXPECT_FALSE(tutorial.ui->_pauseButton->ActiveSelf());
}

TEST(BattleInterface, EachCardServesOnceAndTheLastDeathWaitsTenSecondsBeforeAllComeBack) {
    Interface rig;
    rig.FillThreeCards();
    EXPECT_FALSE(rig.Cards().CardOf(ClassCategory::Electro)->TouchEnabled()) << "a card without a hero";
    struct Life {
        ClassCategory hero;
        float delay;
    };
    // The wait depends on the cards left: after the first two deaths a filled card is still unused
    // and it takes 5 seconds, after the third none is and it takes 10. The empty Electro card does
    // not count.
    const std::vector<Life> lives{
        {ClassCategory::Firearm, 5}, {ClassCategory::Melee, 5}, {ClassCategory::Expolde, 10}};
    for (const Life& life : lives) {
        SCOPED_TRACE(static_cast<int>(life.hero));
        // From the second round on, this also closes the hero choice that the previous wait
        // opened, as the check one second later shows.
        rig.ui->CreatePlayer(life.hero);
        rig.Seconds(1);
        EXPECT_FALSE(rig.Window().IsRespawnWindowActive);
        UIRootGame::ShowDeathCounterScreen({0, 0, 0});
        EXPECT_NEAR(rig.Window().DelayLeft(), life.delay, 0.05);
        EXPECT_TRUE(rig.Window().IsDead);
        EXPECT_TRUE(rig.Window()._blockChooseHero->ActiveSelf());
        EXPECT_TRUE(rig.ui->IsGrayScale());
        // Stops a tenth of a second short of the end; the next step of 0.2 goes a tenth past it,
        // to 5.1 or 10.1 seconds.
        rig.Seconds(life.delay - 0.1);
        EXPECT_FALSE(RespawnWindowController::IsReady());
        rig.Seconds(0.2);
        EXPECT_TRUE(RespawnWindowController::IsReady());
        EXPECT_FALSE(rig.Window().IsDead);
        EXPECT_TRUE(rig.Window().IsRespawnWindowActive) << "the hero choice opens";
        EXPECT_FALSE(rig.Window()._blockChooseHero->ActiveSelf());
    }
    for (ClassCategory c : {ClassCategory::Firearm, ClassCategory::Melee, ClassCategory::Expolde})
        EXPECT_TRUE(rig.Available(c)) << "all back after the long wait";
}

TEST(BattleInterface, AUsedUpCardSitsDownGrayAndStandsUpAgain) {
    Interface rig;
    rig.FillThreeCards();
    HeroCardSlot* melee = rig.Cards().CardOf(ClassCategory::Melee);
    EXPECT_EQ(melee->_background->mainTexture,
              Foundation::StaticUtilites::GetCardBackgroundName(RarityLevel::Middle));
    // The painter's colour follows the rarity: the Middle card is painted blue and the Special one
    // white.
    EXPECT_EQ(melee->_vfxCardsPainter->AppliedColor(), VfxCardsPainter::BlueRarityColor);
    EXPECT_EQ(rig.Cards().CardOf(ClassCategory::Expolde)->_vfxCardsPainter->AppliedColor(),
              Engine::Color::White());
    melee->SetCanRespawn(false);
    EXPECT_FALSE(melee->TouchEnabled());
    EXPECT_TRUE(melee->IsStunned());
    // An assertion rather than an expectation, because the material is dereferenced on the next
    // line.
    ASSERT_NE(melee->_background->material, nullptr);
    EXPECT_EQ(melee->_background->material->name, HeroCardSlot::NotCanChooseMaterial);
    EXPECT_TRUE(melee->_starChief->ActiveSelf());
    // The weapon is still the arm's first child; it is switched off, not removed, so it need not
    // be fetched again.
    EXPECT_FALSE(melee->Refs().RightArm->GetChild(0)->gameObject()->ActiveSelf()) << "the weapon is put away";
    melee->SetCanRespawn(true);
    // No material of its own means that the card is drawn normally again.
    EXPECT_EQ(melee->_background->material, nullptr);
    EXPECT_TRUE(melee->Refs().FirstSkin->ActiveSelf());
    EXPECT_EQ(melee->CloudPuffs(), 2);
    // A tap on a card makes its hero.
    melee->OnClick();
    EXPECT_EQ(rig.created, (std::vector<ClassCategory>{ClassCategory::Melee}));
    rig.Cards().CardOf(ClassCategory::Electro)->OnClick();
    EXPECT_EQ(rig.created.size(), 1u) << "an empty card cannot be tapped";
}

// Each filled slot's card holds its hero's skin from the pool, with the slot's weapon in the right hand,
// both on the window camera's layer; the model greets with the weapon, and a used-up card's hero sits
// stunned under its stars.
TEST(BattleInterface, TheCardsHoldTheSlotsHeroModelsWithTheirWeapons) {
    Interface rig;
    rig.FillThreeCards();
    const int layer = Engine::LayerMask::NameToLayer(HeroCardSlot::ModelLayer);
    for (int card = 0; card < 3; ++card) {
        SCOPED_TRACE(card);
        Engine::Transform* place = rig.Cards()._charObjectPlaces[static_cast<std::size_t>(card)]->transform();
        // Exactly one child: the model was not added twice, and GetChild(0) below is valid.
        ASSERT_EQ(place->ChildCount(), 1);
        Engine::GameObject* model = place->GetChild(0)->gameObject();
        EXPECT_EQ(model->Layer(), layer);
        EXPECT_EQ(model->transform()->LocalScale(), Engine::Vector3(1));
        auto* points = model->GetComponent<Heroes::BodyFixedPoints>();
        ASSERT_NE(points, nullptr);
        ASSERT_EQ(points->rightHandBone->ChildCount(), 1) << "the weapon in the right hand";
        // The weapon's layer is checked apart from the model's, since a weapon left on another
        // layer would be missing from the window camera's picture.
        EXPECT_EQ(points->rightHandBone->GetChild(0)->gameObject()->Layer(), layer);
        EXPECT_EQ(points->rightHandBone->GetChild(0)->LocalPosition(), Engine::Vector3(0));
        const HeroCardSlot* slot = rig.Cards()._heroCards[static_cast<std::size_t>(card)].Get();
        ASSERT_TRUE(slot->Refs().animator);
        // A trigger leaves no state to read back, so the animator's record of calls is searched
        // instead. The stun further down is a flag and can be read directly.
        EXPECT_TRUE(slot->Refs().animator->animator->Calls().Contains("SetTrigger helloWeapon"));
        ASSERT_TRUE(slot->_starChief);
        // Hung on the body, the stars move with the hero when it sits down.
        EXPECT_EQ(slot->_starChief->transform()->Parent(), points->body.Get());
        EXPECT_FALSE(slot->_starChief->ActiveSelf());
    }
    EXPECT_EQ(rig.Cards()._charObjectPlaces[3]->transform()->ChildCount(), 0) << "no hero, no model";
    HeroCardSlot* melee = rig.Cards().CardOf(ClassCategory::Melee);
    melee->SetCanRespawn(false);
    EXPECT_TRUE(melee->Refs().animator->animator->GetBool("stun"));
    melee->SetCanRespawn(true);
    EXPECT_FALSE(melee->Refs().animator->animator->GetBool("stun"));
}

// The map camera's gray-scale effect is on through the death view and off once a hero is chosen; the
// test panel is there but hidden.
TEST(BattleInterface, TheDeathViewTurnsTheMapCamerasGrayScaleOnUntilTheNextHero) {
    Interface rig;
    rig.FillThreeCards();
    auto* gray = rig.ui->MapCameraTPS->GetComponent<Engine::GrayscaleEffect>();
    ASSERT_NE(gray, nullptr);
    EXPECT_FALSE(gray->Enabled());
    rig.ui->CreatePlayer(ClassCategory::Firearm);
    UIRootGame::ShowDeathCounterScreen({0, 0, 0});
    EXPECT_TRUE(gray->Enabled());
    // Six seconds outlast the five-second wait, so the hero choice is open when the next hero is
    // made; it is that hero who ends the effect.
    rig.Seconds(6);
    rig.ui->CreatePlayer(ClassCategory::Melee);
    EXPECT_FALSE(gray->Enabled());
    ASSERT_NE(rig.ui->GetTestPanel(), nullptr);
    EXPECT_FALSE(rig.ui->GetTestPanel()->gameObject()->ActiveSelf());
}

TEST(BattleInterface, TheUltaChargeIsKeptPerHeroCategory) {
    Interface rig;
    rig.ui->CreatePlayer(ClassCategory::Melee);
    // The score is stored under the category of the current hero, so it takes a CreatePlayer to
    // switch between stored values: 60 for Melee is still there after Firearm has saved 15.
    rig.ui->SaveUltaScores(60);
    rig.ui->CreatePlayer(ClassCategory::Firearm);
    EXPECT_EQ(rig.ui->GetUltaScore(), 0);
    rig.ui->SaveUltaScores(15);
    rig.ui->CreatePlayer(ClassCategory::Melee);
    EXPECT_EQ(rig.ui->GetUltaScore(), 60);
    rig.ui->CreatePlayer(ClassCategory::Firearm);
    EXPECT_EQ(rig.ui->GetUltaScore(), 15);
    // A category with no entry reads as 0 and keeps nothing.
    for (ClassCategory c : {ClassCategory::Pyro, ClassCategory::None}) {
        rig.ui->CreatePlayer(c);
        rig.ui->SaveUltaScores(90);
        EXPECT_EQ(rig.ui->GetUltaScore(), 0);
    }
}

TEST(BattleInterface, ThePauseMenuHoldsBackTheHeroChoiceUntilItCloses) {
    Interface rig;
    rig.FillThreeCards();
    rig.ui->CreatePlayer(ClassCategory::Firearm);
    UIRootGame::ShowDeathCounterScreen({0, 0, 0});
    rig.ui->ShowStatisticOnClick();
    EXPECT_TRUE(rig.ui->IsPauseMenuOpen());
    // The five-second wait is over, so the interface is ready, but the window is held back.
    // Closing the menu opens it without another countdown.
    rig.Seconds(5.2);
    EXPECT_TRUE(RespawnWindowController::IsReady());
    EXPECT_FALSE(rig.Window().IsRespawnWindowActive) << "not over the open menu";
    rig.ui->HideStatistic();
    EXPECT_TRUE(rig.Window().IsRespawnWindowActive);
    EXPECT_FALSE(rig.ui->IsPauseMenuOpen());
}

TEST(BattleInterface, AfterTheEndCameraNothingReopensTheHeroChoiceOrTheControls) {
    Interface rig;
    rig.FillThreeCards();
    rig.ui->CreatePlayer(ClassCategory::Firearm);
    // Passes the winner on to the mode's camera hook and locks the interface. What follows tries
    // the ways back in one after another: a death, the hero choice, closing the menu and the pause
    // button.
    rig.ui->SetCameraToEndGamePoint(2);
    EXPECT_EQ(rig.endCameraWinners, (std::vector<int>{2}));
    UIRootGame::ShowDeathCounterScreen({0, 0, 0});
    EXPECT_FALSE(rig.Window().IsDead);
    UIRootGame::ShowCharacterSelect();
    rig.ui->HideStatistic();
    rig.ui->SetPauseButtonVisible(true);
    rig.Seconds(1);
    EXPECT_FALSE(rig.Window().IsRespawnWindowActive);
    EXPECT_FALSE(rig.ui->_pauseButton->ActiveSelf());
    EXPECT_FALSE(rig.ui->ultaButtonController->gameObject()->ActiveSelf());
}

TEST(BattleInterface, TheSideLabelAndTheIntroFollowTheLocalTeam) {
    Interface rig;
    rig.ui->SetActiveSideLabel(true);
    // The rig's local team is 2, for which true selects the attack label.
    EXPECT_TRUE(rig.ui->_attackSideLabel->ActiveSelf());
    EXPECT_FALSE(rig.ui->_defenceSideLabel->ActiveSelf());
    rig.ui->VisualizeHeroSlots(true, true);
    EXPECT_TRUE(rig.ui->_endGameLogoController->_attackTween->Enabled());
    EXPECT_FALSE(rig.ui->_endGameLogoController->_defendTween->Enabled());
    rig.ui->CreatePlayer(ClassCategory::Melee);
    EXPECT_FALSE(rig.ui->_attackSideLabel->ActiveSelf()) << "hidden again with the hero";
    // Team 0 is neither side, so no label is shown whichever flag is passed.
    BattleModeLink::Current().localPlayerTeam = [] { return 0; };
    rig.ui->SetActiveSideLabel(true);
    EXPECT_FALSE(rig.ui->_attackSideLabel->ActiveSelf());
    EXPECT_FALSE(rig.ui->_defenceSideLabel->ActiveSelf());
    // The scene can switch the intro off.
    rig.ui->_endGameLogoController->_defendTween->SetEnabled(false);
    rig.ui->_endGameLogoController->IsShowIntroLabel = false;
    rig.ui->_endGameLogoController->ShowAttackOrDefend(false);
    EXPECT_FALSE(rig.ui->_endGameLogoController->_defendTween->Enabled());
}

TEST(BattleInterface, TheEndLogoComesAfterItsDelayAndOnlyHideLogoClearsIt) {
    Interface rig;
    EndGameLogoController& logo = *rig.ui->_endGameLogoController;
    rig.ui->ShowEndGameLogo(UIRootGame::EscortResultLogoDelay, true, true, true);
    // The delay is four seconds: nothing at 3.9, the logo at 4.1.
    rig.Seconds(3.9);
    EXPECT_FALSE(logo._winLogo->ActiveSelf());
    rig.Seconds(0.2);
    EXPECT_TRUE(logo._winLogo->ActiveSelf());
    EXPECT_TRUE(logo._winText->ActiveSelf());
    EXPECT_TRUE(logo._blueBackground->ActiveSelf());
    // Showing a second result does not take down the first, so both logos are now up. Code that
    // wants a single logo has to call HideLogo in between. The second false leaves out the text.
    logo.ShowWinOrDefeatLogo(false, false);
    EXPECT_TRUE(logo._winLogo->ActiveSelf());
    EXPECT_TRUE(logo._defeatLogo->ActiveSelf());
    EXPECT_FALSE(logo._defeatText->ActiveSelf());
    EXPECT_FALSE(logo._drawLogo->ActiveSelf());
    logo.HideLogo();
    EXPECT_FALSE(logo._winLogo->ActiveSelf());
    EXPECT_FALSE(logo._defeatLogo->ActiveSelf());
}

TEST(BattleInterface, TheTraceNamesTheBattleWindowsShown) {
    Interface rig;
    rig.FillThreeCards();
    EXPECT_TRUE(rig.ui->ShownBattleWindows().empty());
    rig.ui->CreatePlayer(ClassCategory::Firearm);
    UIRootGame::ShowDeathCounterScreen({0, 0, 0});
    // The countdown and the hero choice are named in turn, not together: at 5.2 seconds the first
    // has given way to the second.
    EXPECT_EQ(rig.ui->ShownBattleWindows(), (std::vector<std::string>{"RespawnCountdown"}));
    rig.Seconds(5.2);
    EXPECT_EQ(rig.ui->ShownBattleWindows(), (std::vector<std::string>{"RespawnWindow"}));
    rig.ui->CreatePlayer(ClassCategory::Melee);
    rig.ui->ShowStatistic(true, true, true, false);
    // The two numbers after "Statistics" are the row counts of allies and enemies, both 0 because
    // no player data has been supplied.
    EXPECT_EQ(rig.ui->ShownBattleWindows(),
              (std::vector<std::string>{"EndGameLogo \"Victory\" [text]", "Statistics 0 : 0"}));
}

TEST(RespawnPlayerTimer, AStoppedCountdownRaisesNothingAndStaysHidden) {
    Interface rig;
    RespawnPlayerTimer& timer = *rig.ui->respawnWindowController->_respawnTimer;
    int ended = 0;
    auto counted = timer.OnEndTimer.Connect([&] { ++ended; });
    // Five seconds, counted in steps of one frame. After 120 frames the label reads "3".
    timer.Init(5, 1.0f / 60);
    rig.Seconds(2);
    EXPECT_EQ(timer.timerText->text, "3");
    timer.StopTimer();
    EXPECT_FALSE(timer.IsRunning());
    timer.SetTimerVisible(true);
    EXPECT_FALSE(timer.gameObject()->ActiveSelf()) << "a stopped countdown is not shown again";
    // Longer than the three seconds that were left, so a countdown still running unseen would have
    // raised its event by now.
    rig.Seconds(5);
    EXPECT_EQ(ended, 0);
    // Started again while it runs, it counts from the new length, once.
    timer.Init(2, 1.0f / 60);
    rig.Seconds(1);
    // Restarted with one second left. The old countdown would end during the next 1.9 seconds, and
    // two running side by side would raise the event twice; ended stays 0 and then becomes 1.
    timer.Init(2, 1.0f / 60);
    rig.Seconds(1.9);
    EXPECT_EQ(ended, 0);
    rig.Seconds(0.2);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(timer.gameObject()->ActiveSelf());
}

TEST(CircleWithNumberUI, TheOuterNumberGivesWayToTheCup) {
    Engine::Application app;
    Engine::Application::Scope scope(app);
    auto* circle = Engine::GameObject::Create("Circle")->AddComponent<CircleWithNumberUI>();
    // Adds a named child to the circle. The parts are wired by hand because this test loads no
    // template.
    const auto part = [&](const char* name) {
        auto* child = Engine::GameObject::Create(name);
        child->transform()->SetParent(circle->transform(), false);
        return child;
    };
    circle->_outerNumber.Reset(part("Outer")->AddComponent<UI::Label>());
    circle->_cup.Reset(part("Cup")->AddComponent<UI::Sprite>());
    circle->_numberWithCup.Reset(part("WithCup")->AddComponent<UI::Label>());
    // The last argument selects the cup: with it the number is written to the label beside the cup
    // and the outer label is hidden. The second call uses the same circle to show that it switches
    // back completely.
    circle->ChangeCircle(Engine::Color::Red(), Engine::Color::Blue(), Engine::Color::White(), 3, true);
    EXPECT_FALSE(circle->_outerNumber->gameObject()->ActiveSelf());
    EXPECT_TRUE(circle->_cup->gameObject()->ActiveSelf());
    EXPECT_EQ(circle->_numberWithCup->text, "3");
    circle->ChangeCircle(Engine::Color::Red(), Engine::Color::Blue(), Engine::Color::White(), 4, false);
    EXPECT_TRUE(circle->_outerNumber->gameObject()->ActiveSelf());
    EXPECT_EQ(circle->_outerNumber->text, "4");
    EXPECT_FALSE(circle->_numberWithCup->gameObject()->ActiveSelf());
}

TEST(BattleInterface, TheDeathCameraRisesAboveAWaterDeathAndSlidesBackOtherwise) {
    Interface rig;
    rig.FillThreeCards();
    Engine::Transform* camera = rig.ui->MapCameraTPS->transform();
    CameraResurrection& mover = *rig.ui->_cameraResurrection;
    rig.ui->CreatePlayer(ClassCategory::Firearm);
    // Set before the death is shown and cleared by it, so one fall into water does not affect the
    // view of the next death.
    rig.ui->isDeadFromWater = true;
    UIRootGame::ShowDeathCounterScreen({0, 0, 20});
    EXPECT_FALSE(rig.ui->isDeadFromWater) << "taken by the camera";
    EXPECT_TRUE(mover.IsRunning());
    rig.Seconds(2.5);
    EXPECT_GT(camera->Position().y, 7) << "above the place, still rising";
    const Engine::Vector3 risen = camera->Position();
    // A call during the flight is ignored: the camera keeps its x instead of heading for 50.
    mover.MoveCameraWhenWaterDeath(camera, {50, 0, 50});
    // Brings the total to 5.2 seconds, just past the five-second wait.
    rig.Seconds(2.7);
    EXPECT_FALSE(mover.IsRunning()) << "ends when the choice opens";
    EXPECT_NEAR(camera->Position().x, risen.x, 1e-3) << "the second call did not restart it";
    // Any other death slides the camera back along its view, a fixed step at once and then one a frame.
    rig.ui->CreatePlayer(ClassCategory::Melee);
    const Engine::Vector3 before = camera->LocalPosition();
    UIRootGame::ShowDeathCounterScreen({0, 0, 0});
    rig.app.Run(2);
    // One step at the call and one for each of the two frames make three.
    EXPECT_NEAR(glm::length(camera->LocalPosition() - before), 3 * mover.cameraMoveBackSpeed, 1e-3);
}

// ---- Escort HUD

TEST(EscortUIController, TheTimerShowsMinutesAndTwoDigitSeconds) {
    // Fractions are dropped, so 65.9 gives 65 seconds or "1 : 05". Minutes start again at each
    // full hour, which turns 3605 into "0 : 05", and a negative time is shown as zero.
    const std::vector<std::pair<float, std::string>> cases{{180, "3 : 00"},  {65.9f, "1 : 05"},
                                                           {9, "0 : 09"},    {0.4f, "0 : 00"},
                                                           {3605, "0 : 05"}, {-3, "0 : 00"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(EscortUIController::FormatBattleTime(seconds), text) << seconds;
}

TEST(EscortUIController, TheBombTravelsInTheBarsOwnFrameWhereverTheHudSits) {
    Interface rig;
    EscortUIController* hud = rig.ui->GetEscortUIController();
    ASSERT_NE(hud, nullptr);
    EXPECT_TRUE(hud->gameObject()->ActiveSelf()) << "shown in an escort battle";
    // The HUD far from the world's origin: the bomb's place must not depend on it.
    rig.ui->transform()->SetPosition({300, -40, 0});
    rig.app.Run(1);
    Engine::Transform* bomb = hud->_bomb->transform();
    EXPECT_EQ(hud->_divider->transform()->LocalPosition(), Engine::Vector3(0, -10, 0));
    EXPECT_EQ(bomb->LocalPosition(), Engine::Vector3(-98, 10, 0));
    // Each bar has its own stretch of x: before the point from -98 to 0, so half full is -49, and
    // after it from 5 to 100. The height stays at 10.
    const std::vector<std::tuple<bool, float, float>> cases{
        {true, 0, -98}, {true, 0.5f, -49}, {true, 1, 0}, {false, 0, 5}, {false, 1, 100}};
    for (const auto& [before, fill, x] : cases) {
        before ? hud->FillBeforePoint(fill) : hud->FillAfterPoint(fill);
        EXPECT_FLOAT_EQ(bomb->LocalPosition().x, x) << before << " " << fill;
        EXPECT_FLOAT_EQ(bomb->LocalPosition().y, 10);
    }
    // Filling the second bar leaves the first one full.
    EXPECT_FLOAT_EQ(hud->_firstFill->fillAmount, 1);
    hud->SetBattleTime(65.9f);
    EXPECT_EQ(hud->TimerLabel->text, "1 : 05");
    hud->SetShowingProgress(false);
    EXPECT_FALSE(hud->_bomb->ActiveSelf());
    EXPECT_FALSE(hud->_divider->ActiveSelf());
}

// ---- Statistics table

EscortHeroData Stats(std::int16_t id, int kills, int deaths, int assists, int points) {
    EscortHeroData d(id);
    d.Kills = kills;
    d.Death = deaths;
    d.Assists = assists;
    d.EscortPoints = points;
    return d;
}

HeroNameTeamRatingData Name(std::int16_t id, const std::string& nick, int team) {
    HeroNameTeamRatingData n(id, nick);
    n.Team = team;
    return n;
}

TEST(EscortStatisticPanel, RowsShowTheTotalsAndTheirSidesColours) {
    Interface rig;
    EscortStatisticPanelController& panel = *rig.ui->_statisticPanel;
    // Stops the panel's own refresh, which would otherwise compete with the data passed in here.
    panel.updateEveryFrame = false;
    const std::vector<HeroNameTeamRatingData> names{Name(1, "me", 1), Name(2, "friend", 1),
                                                    Name(3, "foe", 2)};
    // The two last arguments are the local player and his team, both 1, so player 1 gets the own
    // colour and team 1 forms the ally table. The entry with id 0 is an empty place.
    panel.FirstInit({Stats(1, 2, 1, 3, 12), EscortHeroData(0), Stats(3, 0, 3, 0, 4), Stats(2, 1, 0, 0, 0)},
                    names, 1, 1);
    const auto allies = panel.Rows(true);
    const auto enemies = panel.Rows(false);
    ASSERT_EQ(allies.size(), 2u) << "the empty entry makes no row";
    ASSERT_EQ(enemies.size(), 1u);
    EXPECT_EQ(allies[0]->_TotalText->text, "26");
    EXPECT_EQ(allies[0]->_NicknameText->text, "me");
    EXPECT_EQ(enemies[0]->_TotalText->text, "0") << "-15 is shown as 0";
    EXPECT_EQ(allies[0]->_Background->color, allies[0]->_MyColor);
    EXPECT_EQ(allies[1]->_Background->color, allies[1]->_AllyColor);
    EXPECT_EQ(enemies[0]->_Background->color, enemies[0]->_EnemyColor);
    // The refresh reuses the rows in order, adds a newcomer at the end of its grid and recolours them all.
    allies[1]->_Background->color = Engine::Color::Black();
    // Player 1 changes by one kill, from 2 to 3, and his total rises from 26 to 36: a kill counts
    // ten.
    panel.FillStat({Stats(1, 3, 1, 3, 12), Stats(3, 0, 3, 0, 4), Stats(2, 1, 0, 0, 0), Stats(4, 0, 0, 0, 50)},
                   {Name(1, "me", 1), Name(2, "friend", 1), Name(3, "foe", 2), Name(4, "late", 1)}, 1, 1);
    const auto refreshed = panel.Rows(true);
    ASSERT_EQ(refreshed.size(), 3u);
    EXPECT_EQ(refreshed[0]->_TotalText->text, "36");
    EXPECT_EQ(refreshed[1]->_Background->color, refreshed[1]->_AllyColor);
    EXPECT_EQ(refreshed[2]->_NicknameText->text, "late");
    EXPECT_EQ(panel.Describe(), "3 : 1");
    // The grid lays its rows out by total, highest first; a total that is no number counts as 0.
    refreshed[2]->_TotalText->text = "";
    // The newcomer's emptied total sorts as 0, behind the 36 of the first row and the friend's
    // total.
    const auto order = panel._allyGrid->GetComponent<EscortResultRefrestGrid>()->LaidOut();
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0], refreshed[0]->transform());
    EXPECT_EQ(order[1], refreshed[1]->transform());
    // A player the names do not know gets a nameless row instead of a failure.
    panel.FillStat({Stats(9, 1, 0, 0, 0)}, {}, 1, 1);
    EXPECT_EQ(panel.Rows(false).front()->_NicknameText->text, "");
}

TEST(EscortStatisticPanel, WithoutTheRoomsValuesTheRefreshLogsAndChangesNothing) {
    Interface rig;
    rig.app.GetLog().StartCapture();
    rig.ui->ShowStatisticOnClick();
    // Long enough for at least one refresh. The exact number is left open, hence the check for one
    // or more.
    rig.Seconds(1.2);
    int logged = 0;
    for (const auto& line : rig.app.GetLog().Captured())
        logged += line.text.find("Null, here's vars:") != std::string::npos;
    EXPECT_GE(logged, 1);
    EXPECT_EQ(rig.ui->_statisticPanel->Describe(), "0 : 0");
}

TEST(EscortResultTableChangeAfter, TheTablesSlideOnceOvershootAndSettleAtTheirDistance) {
    Engine::Application app;
    Engine::Application::Scope scope(app);
    auto* view = Engine::GameObject::Create("Tables");
    auto* scroll = view->AddComponent<UI::ScrollView>();
    auto* slide = view->AddComponent<EscortResultTableChangeAfter>();
    slide->_panel.Reset(scroll);
    slide->_ActivateTimer = 0.5f;
    slide->_transitionTime = 0.5f;
    slide->_moveBy = 300;
    // Twenty frames are a third of a second, still within the half-second wait.
    app.Run(20);
    EXPECT_EQ(view->transform()->LocalPosition().x, 0) << "still waiting";
    float furthest = 0;
    // The component disables itself when it has finished. The limit of 600 frames makes a slide
    // that does not end fail the check below instead of hanging the test.
    for (int frame = 0; frame < 600 && slide->Enabled(); ++frame) {
        app.Run(1);
        furthest = std::min(furthest, view->transform()->LocalPosition().x);
    }
    EXPECT_FALSE(slide->Enabled()) << "it ends";
    // The smallest x is recorded along the way, because the overshoot can no longer be seen in the
    // final position.
    EXPECT_LT(furthest, -300) << "it overshoots";
    // Compared exactly: the last step has to set the target itself, not stop near it.
    EXPECT_EQ(view->transform()->LocalPosition(), Engine::Vector3(-300, 0, 0));
}

}  // namespace
}  // namespace Quornix::Testing
