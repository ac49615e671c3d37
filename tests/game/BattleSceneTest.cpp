#include <gtest/gtest.h>

#include "app/game/BattleSceneSetup.h"
#include "app/game/SceneSetup.h"
#include "battle/LevelController.h"
#include "battle/PlayerSpawner.h"
#include "battle/RespawnSystem.h"
#include "battle/net/MultiplayerManager.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/Scene.h"
#include "platform/net/NetworkView.h"
#include "tests/fixtures/room/RoomRig.h"

namespace Quornix::Testing {
namespace {

// The battle request of the game's own manager, on its own scenes, lands in the escort map with the
// battle's objects over the map: the root, the spawner and the three point sets with their views.
TEST(BattleScene, AnEscortRequestLandsInTheEscortMapWithItsRootSpawnerAndPoints) {
    RoomRig rig(1);
    Engine::Application& app = rig.App(0);
    Engine::Application::Scope scope(app);
    Game::SceneSetup::Register(app);
    ASSERT_TRUE(app.Scenes().IsRegistered(std::string(Game::BattleSceneSetup::kEscortMap)));
    app.Scenes().LoadScene(Game::SceneSetup::kMainMenuScene);
    app.Step(0.02);
    Battle::MultiplayerManager* manager = Battle::MultiplayerManager::Instance();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->_mapToLoad.size(), 1u);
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
    ASSERT_NE(Battle::LevelController::Instance(), nullptr);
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

}  // namespace
}  // namespace Quornix::Testing
