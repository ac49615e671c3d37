#pragma once
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace Quornix::Engine {
class GameObject;
}

namespace Quornix::Game {

// The developers' battle-test sandbox over its map (only in builds with the developer tools): the test
// mode, its respawn system with the map's named points, the test bot factory at the centre point, the
// prop reset over the random props and the test panel in the battle interface.
struct BattleTestSceneSetup {
    static constexpr std::string_view kMap = "BattleTest_Oil";

    static void AddRespawnSystem(Engine::GameObject& system);
    static void AddBattleTestObjects(const nlohmann::json& map);
};

}  // namespace Quornix::Game
