#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "battle/net/MultiplayerManager.h"
#include "platform/engine/core/Application.h"

namespace Quornix::Engine {
class GameObject;
}

namespace Quornix::Game {

// The battle scenes: each battle map of assets/maps/ is registered as a scene whose objects are the
// map's geometry and points and, over them, what every battle needs whatever its mode: the scene root,
// the hero spawner and the escort respawn points. The scene views take fixed ids, the same on every
// client. The battle templates (heroes, weapons, effects) are registered with them.
struct BattleSceneSetup {
    static constexpr std::string_view kEscortMap = "Escort_Oil";
    static constexpr std::string_view kArenaMap = "Arena_Oil";
    static constexpr std::int32_t kLevelViewId = 1;
    static constexpr std::int32_t kModeViewId = 2;
    static constexpr std::int32_t kRespawnViewId = 3;
    // The spawn points' views, in the map's order.
    static constexpr std::int32_t kFirstPointViewId = 100;
    // The hit-reacting props' views, in the map's order.
    static constexpr std::int32_t kFirstPropViewId = 200;

    // Whose spawner and points a battle scene takes.
    enum class Kind { Escort, Arena, Education };

    static void Register(Engine::Application& app);
    // The battle objects over the map now being built; the arena and the tutorial have their own spawner
    // and points, and a mode may bring its own respawn system onto the system's object.
    static void AddBattleObjects(Kind kind = Kind::Escort, void (*addRespawnSystem)(Engine::GameObject&) = nullptr);
    // The maps the matchmaking draws from.
    static std::vector<Battle::MultiplayerManager::MapToLoad> Maps();
    // Every battle map registered as a scene: those, and the tutorial's map, which is never drawn.
    static std::vector<std::string> SceneMaps();
};

}  // namespace Quornix::Game
