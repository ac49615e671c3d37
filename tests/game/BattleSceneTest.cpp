#include <gtest/gtest.h>

#include <algorithm>

#include "app/game/BattleSceneSetup.h"
#include "app/game/SceneSetup.h"
#include "battle/LevelController.h"
#include "battle/LevelModeControllerAbstract.h"
#include "battle/PlayerSpawner.h"
#include "battle/RespawnSystem.h"
#include "battle/UIRootGame.h"
#include "battle/escort/CatapultPlayerThrow.h"
#include "battle/escort/CatapultaActivateLogic.h"
#include "battle/escort/CatapultaController.h"
#include "battle/escort/SavePointController.h"
#include "battle/escort/WoodGateControl.h"
#include "foundation/windows/InternetProblemWindow.h"
#include "battle/net/MultiplayerManager.h"
#include "battle/props/BittableExplosionModule.h"
#include "battle/ui/BattleModeLink.h"
#include "foundation/windows/ConfirmWindow.h"
#include "foundation/windows/WindowManager.h"
#include "heroes/weapons/Interim.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/core/Spline.h"
#include "platform/engine/rendering/RenderingTypes.h"
#include "platform/net/Network.h"
#include "platform/net/NetworkView.h"
#include "tests/fixtures/room/RoomRig.h"

namespace Quornix::Testing {
namespace {

// The battle request of the game's own manager, on its own scenes, lands in the escort map with the
// battle's objects over the map: the root, the spawner and the three point sets with their views.
// The game's own manager on its own scenes, its battle request answered by the escort map.
struct EscortLanding {
    RoomRig rig{1};
    Engine::Application& app = rig.App(0);
    Engine::Application::Scope scope{app};

    bool Land() {
        Game::SceneSetup::Register(app);
        if (!app.Scenes().IsRegistered(std::string(Game::BattleSceneSetup::kEscortMap))) return false;
        app.Scenes().LoadScene(Game::SceneSetup::kMainMenuScene);
        app.Step(0.02);
        Battle::MultiplayerManager* manager = Battle::MultiplayerManager::Instance();
        if (!manager || std::none_of(manager->_mapToLoad.begin(), manager->_mapToLoad.end(), [](const auto& m) {
                return m.sceneName == Game::BattleSceneSetup::kEscortMap;
            }))
            return false;
        manager->playerSource = [] {
            Battle::MatchmakingPlayer player;
            player.level = 9;
            player.rating = 950;
            player.nickname = "P";
            player.educationComplete = true;
            return std::optional<Battle::MatchmakingPlayer>(player);
        };
        manager->JoinToMapByMode(Battle::GameModeType::Escort);
        for (int f = 0; f < 300 && !Battle::LevelController::Instance(); ++f) app.Step(0.02);
        return Battle::LevelController::Instance() != nullptr;
    }
    void Seconds(double s) {
        for (int f = 0; f < static_cast<int>(s * 50 + 0.5); ++f) app.Step(0.02);
    }
};

// The scene's interface is bound to the scene's spawner and to the mode: the mode's start runs the
// forced-spawn countdown, whose end asks the spawner for a forced hero, and a chosen card asks the
// spawner for that card's hero (the player here owns no hero slots, so the spawner says why none
// comes); the connectivity check reaches the notice.
TEST(BattleScene, TheInterfaceOfTheEscortSceneTakesTheModesStartAndHandsHeroChoicesToTheSpawner) {
    EscortLanding landing;
    ASSERT_TRUE(landing.Land());
    Engine::Application& app = landing.app;
    Battle::UIRootGame* ui = Battle::UIRootGame::Instance();
    ASSERT_NE(ui, nullptr) << "the battle scene makes its interface";
    Battle::PlayerSpawner* spawner = Battle::PlayerSpawner::Instance();
    ASSERT_NE(spawner, nullptr);
    EXPECT_TRUE(static_cast<bool>(spawner->chooseHero));
    // The base mode stands in for the round's own mode at its start.
    auto* mode = Engine::GameObject::Create("Mode")->AddComponent<Battle::LevelModeControllerAbstract>();
    landing.Seconds(0.1);
    app.GetLog().StartCapture();
    mode->OnStartGame.Invoke();
    ASSERT_TRUE(ui->forceSpawnTimer->IsRunning());
    landing.Seconds(9.8);
    EXPECT_TRUE(ui->forceSpawnTimer->IsRunning());
    EXPECT_FALSE(app.GetLog().Contains("forced creation"));
    landing.Seconds(0.4);
    EXPECT_FALSE(ui->forceSpawnTimer->IsRunning());
    EXPECT_TRUE(app.GetLog().Contains(Engine::LogLevel::Error, "the forced creation makes no hero"));

    ui->CreatePlayer(VantrelLab::Nivorn::ClassCategory::Melee);
    EXPECT_EQ(ui->SelectedCategory(), VantrelLab::Nivorn::ClassCategory::Melee);
    EXPECT_TRUE(app.GetLog().Contains(Engine::LogLevel::Error, "no hero slots: no hero to create"));
    EXPECT_FALSE(spawner->IsForceRespawn());

    // Without the mode's wish the start runs no countdown.
    mode->isNeedForceRespawn = false;
    mode->OnStartGame.Invoke();
    EXPECT_FALSE(ui->forceSpawnTimer->IsRunning());

    // The manager's connectivity check shows and hides the notice, a window of the scene's own manager.
    auto* windows = Foundation::WindowManager::Instance();
    ASSERT_NE(windows, nullptr) << "the battle scene has its window manager";
    Battle::MultiplayerManager::Instance()->OnCheckForPing.Invoke(false);
    EXPECT_TRUE(Foundation::InternetProblemWindow::WasShown());
    auto* notice = windows->GetWindowByType<Foundation::InternetProblemWindow>();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isShown);
    Battle::MultiplayerManager::Instance()->OnCheckForPing.Invoke(true);
    EXPECT_FALSE(Foundation::InternetProblemWindow::WasShown());
    EXPECT_FALSE(notice->isShown);
    // The leave-battle question is asked in the battle too.
    ui->ShowConfirmExitPanel();
    auto* question = windows->GetWindowByType<Foundation::ConfirmWindow>();
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(question->isShown);
    ui->HideConfirmExitPanel();
    EXPECT_FALSE(question->isShown);
    EXPECT_FALSE(app.GetLog().Contains("This window type is not registered"));
}

// The hero the scene's spawner makes carries the interface's listener, and its death opens the death
// view and gives the listener back to the map's camera.
TEST(BattleScene, TheEscortSpawnersHeroCarriesTheListenerAndItsDeathOpensTheDeathView) {
    EscortLanding landing;
    ASSERT_TRUE(landing.Land());
    Battle::UIRootGame* ui = Battle::UIRootGame::Instance();
    ASSERT_NE(ui, nullptr);
    Battle::LevelModeControllerAbstract::AddPlayerToTeam(Net::Network::Client().LocalPlayer()->actorNumber,
                                                         1);
    landing.Seconds(0.1);
    Engine::GameObject* hero = Battle::PlayerSpawner::Instance()->CreatePlayer(7, 3, 5, 2);
    ASSERT_NE(hero, nullptr);
    landing.Seconds(0.1);
    ASSERT_TRUE(ui->_audioListenerTransform);
    EXPECT_EQ(ui->_audioListenerTransform->Parent(), hero->transform());
    EXPECT_FALSE(ui->respawnWindowController->IsDead);

    Battle::PlayerSpawner::Instance()->SwitchToSelectScreen(hero->GetComponent<Net::NetworkView>());
    EXPECT_TRUE(ui->respawnWindowController->IsDead);
    EXPECT_TRUE(ui->IsGrayScale());
    if (ui->MapCameraTPS) {
        EXPECT_EQ(ui->_audioListenerTransform->Parent(), ui->MapCameraTPS->transform());
    }
}

TEST(BattleScene, AnEscortRequestLandsInTheEscortMapWithItsRootSpawnerAndPoints) {
    EscortLanding landing;
    ASSERT_TRUE(landing.Land());
    Engine::Application& app = landing.app;
    EXPECT_EQ(app.Scenes().ActiveScene().Name(), Game::BattleSceneSetup::kEscortMap);
    EXPECT_NE(Battle::PlayerSpawner::Instance(), nullptr);
    auto* respawns = dynamic_cast<Battle::EscortRespawnSystem*>(Battle::RespawnSystem::Instance());
    ASSERT_NE(respawns, nullptr);
    EXPECT_EQ(respawns->_respawnPointsTeamOne.size(), 3u);
    EXPECT_EQ(respawns->_respawnPointsTeamTwo.size(), 3u);
    EXPECT_EQ(respawns->_respawnPointsReplacedTeamTwo.size(), 3u);
    for (const auto& point : respawns->_respawnPointsTeamOne) {
        const auto* view = point->GetComponent<Net::NetworkView>();
        ASSERT_NE(view, nullptr);
        EXPECT_GE(view->ViewId(), Game::BattleSceneSetup::kFirstPointViewId);
    }
    // The defenders' first hero goes to their second point.
    EXPECT_FLOAT_EQ(respawns->GetRespawnPoint(1)->Position().x, 0.0f);
}

// The escort map's gate, catapult, flight trigger, save points and barrels stand in the battle scene,
// bound to their parts; the barrels hear hits on fixed views.
TEST(BattleScene, TheEscortMapsLevelObjectsStandInTheSceneBoundToTheirParts) {
    EscortLanding landing;
    // The rig's client is made without the rendering module the client's own settings list.
    Engine::AddRenderingTypes(landing.app);
    ASSERT_TRUE(landing.Land());
    landing.Seconds(0.1);
    using namespace Battle::Escort;
    auto* gate = Engine::GameObject::FindObjectOfType<WoodGateControl>();
    ASSERT_NE(gate, nullptr);
    EXPECT_FALSE(gate->IsGateOpen);
    EXPECT_TRUE(gate->LockCloudsPS);
    auto* catapult = Engine::GameObject::FindObjectOfType<CatapultaController>();
    ASSERT_NE(catapult, nullptr);
    ASSERT_TRUE(catapult->catapultaActivateLogic);
    EXPECT_TRUE(catapult->catapultaActivateLogic->CatapultaAnimator);
    auto* thrower = Engine::GameObject::FindObjectOfType<CatapultPlayerThrow>();
    ASSERT_NE(thrower, nullptr);
    ASSERT_TRUE(thrower->FlyTajectory);
    EXPECT_EQ(thrower->FlyTajectory->kind, "CatapultaFly");
    auto* savePoints = SavePointController::Instance();
    ASSERT_NE(savePoints, nullptr);
    EXPECT_EQ(savePoints->Points.size(), 4u);
    int barrels = 0;
    for (auto* module : Engine::GameObject::FindObjectsOfType<Battle::BittableExplosionModule>(true)) {
        ++barrels;
        EXPECT_TRUE(module->LocalDispatcher);
        const auto* view = module->GetComponentInParent<Net::NetworkView>();
        ASSERT_NE(view, nullptr);
        EXPECT_GE(view->ViewId(), Game::BattleSceneSetup::kFirstPropViewId);
    }
    EXPECT_EQ(barrels, 2);
}

}  // namespace
}  // namespace Quornix::Testing
