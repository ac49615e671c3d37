#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string_view>

#include "app/game/ResultSceneSetup.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Application.h"

namespace Quornix::Battle {
class GameOverExplosion;
class KrabController;
}  // namespace Quornix::Battle

namespace Quornix::Game {

// The escort round's objects over an escort map: the mode with its view, the crab with its animation
// graph, glow sphere and wreck, the splines by kind, the final camera, the castle's fall and the bot
// commanders, set from the map's "escort" key; and the result scene the round ends in.
struct EscortSceneSetup {
    static constexpr std::string_view kResultScene = ResultSceneSetup::kResultScene;

    static void Register(Engine::Application& app);
    static void AddEscortObjects(const nlohmann::json& map);
    // What an escort round and the battle tutorial share: the splines by kind, the crab with its
    // animation graph, glow sphere and wreck, the final camera, the castle's fall and the ship.
    struct Payload {
        Battle::KrabController* crab = nullptr;
        Battle::GameOverExplosion* fall = nullptr;
    };
    static Payload AddPayloadObjects(const nlohmann::json& map);
    // Fills the mode's way to the bot commanders, once per application.
    static void LinkBotCommanders();
};

}  // namespace Quornix::Game
