#pragma once
// A client of the game's own composition entering a battle of a mode from the main menu, as a player of
// the given rating; shared by the battle-mode suites.
#include <optional>
#include <string>

#include "app/game/SceneSetup.h"
#include "battle/LevelController.h"
#include "battle/net/MultiplayerManager.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/Scene.h"
#include "tests/fixtures/room/RoomRig.h"

namespace Quornix::Testing {

// Loads the main menu on client i and asks its manager for a battle of `mode`; false without a manager.
inline bool JoinBattle(RoomRig& rig, int i, Battle::GameModeType mode, int rating, double frame) {
    return rig.On(i, [&] {
        Engine::Application& app = rig.App(i);
        app.GetLog().StartCapture();
        Game::SceneSetup::Register(app);
        app.Scenes().LoadScene(Game::SceneSetup::kMainMenuScene);
        app.Step(frame);
        Battle::MultiplayerManager* manager = Battle::MultiplayerManager::Instance();
        if (!manager) return false;
        manager->playerSource = [i, rating] {
            Battle::MatchmakingPlayer player;
            player.level = 9;
            player.exp = 1000;
            player.tier = 1;
            player.rating = rating;
            player.nickname = "P" + std::to_string(i);
            player.educationComplete = true;
            return std::optional<Battle::MatchmakingPlayer>(player);
        };
        manager->JoinToMapByMode(mode);
        return true;
    });
}

// Each client joins in turn, so the first makes the room and the others find it, and each waits for its
// battle scene.
inline bool JoinAll(RoomRig& rig, Battle::GameModeType mode, const std::vector<int>& ratings, double frame) {
    for (int i = 0; i < rig.Count(); ++i) {
        if (!JoinBattle(rig, i, mode, ratings[static_cast<std::size_t>(i)], frame)) return false;
        for (int f = 0; f < 400 && !rig.On(i, [] { return Battle::LevelController::Instance() != nullptr; }); ++f)
            rig.Step();
    }
    return true;
}

}  // namespace Quornix::Testing
