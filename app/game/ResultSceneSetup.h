#pragma once
#include <string_view>

#include "platform/engine/core/Application.h"
#include "platform/engine/core/Scene.h"

namespace Quornix::Game {

// The escort result scene with the store's chest holder, shower and pop-up and the advert rules wired
// into it, and the data-version scene it leaves through.
struct ResultSceneSetup {
    static constexpr std::string_view kResultScene = "ResultEscort";
    static constexpr int kResultSceneIndex = 4;
    static constexpr std::string_view kVersionCheckScene = "ServerDataVersionCheck";
    static constexpr int kVersionCheckSceneIndex = 5;

    static void Register(Engine::Application& app);
    static void BuildResultScene(Engine::Scene& scene);
};

}  // namespace Quornix::Game
