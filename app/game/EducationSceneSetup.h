#pragma once
#include <nlohmann/json_fwd.hpp>

#include "platform/engine/core/Application.h"

namespace Quornix::Game {

// The battle tutorial's objects over its map: the crab, catapult and castle of an escort round, the
// tutorial mode with its seven stages in play order, the guide's holder and the turning hint. The map's
// gate stands open: the tutorial has no gate to break.
struct EducationSceneSetup {
    static void Register(Engine::Application& app);
    static void AddEducationObjects(const nlohmann::json& map);
};

}  // namespace Quornix::Game
