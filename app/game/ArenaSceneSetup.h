#pragma once
#include <nlohmann/json_fwd.hpp>

namespace Quornix::Game {

// The arena's objects over an arena map: the mode with its view and its round spawner, the rescued
// characters, and the HUD over the battle interface's arena object, set from the map's "arena" key.
struct ArenaSceneSetup {
    static void AddArenaObjects(const nlohmann::json& map);
};

}  // namespace Quornix::Game
