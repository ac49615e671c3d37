#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string_view>

#include "platform/engine/core/Application.h"

namespace Quornix::Game {

// The escort round's objects over an escort map: the mode with its view, the crab with its animation
// graph, glow sphere and wreck, the splines by kind, the final camera, the castle's fall and the bot
// commanders, set from the map's "escort" key; and the least result scene, which leaves the room and
// goes back to the main menu.
struct EscortSceneSetup {
    static constexpr std::string_view kResultScene = "ResultEscort";
    static constexpr int kResultSceneIndex = 4;

    static void Register(Engine::Application& app);
    static void AddEscortObjects(const nlohmann::json& map);
    // Fills the mode's way to the bot commanders, once per application.
    static void LinkBotCommanders();
};

}  // namespace Quornix::Game
