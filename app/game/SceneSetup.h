#pragma once
#include <string_view>
#include <vector>

#include "foundation/start/GameStartController.h"

#include "platform/engine/core/Application.h"

namespace Quornix::Game {

// The game's composition: the client's own scenes and the window templates they use (0 the start scene
// with the step runner, the routine host, the loading indicator and the connection-lost overlay, 1 the
// loader scene, 2 the main-menu scene), the start-up step list, and the seams where a lower subsystem
// hands work to a higher one. The executable and the tests call Register before loading scene 0.
struct SceneSetup {
    static constexpr int kStartScene = 0;
    static constexpr int kLoaderScene = 1;
    static constexpr int kMainMenuScene = 2;
    static constexpr std::string_view kConfirmWindow = "UI/Windows/ConfirmWindow";
    static constexpr std::string_view kWaitingWindow = "UI/Windows/WaitingWindow";
    static constexpr std::string_view kTermsWindow = "UI/Windows/TermsWindow";
    static constexpr std::string_view kMainMenuWindow = "UI/Windows/MainMenuWindow";
    static constexpr std::string_view kAccountWindow = "UI/Windows/AccountWindow";

    // The engine modules the game's applications are made with (ApplicationSettings::modules): the
    // rendering and audio types its templates and assets use.
    static std::vector<Engine::ApplicationModule> EngineModules();
    // Default settings with those modules.
    static Engine::ApplicationSettings Settings();
    static void Register(Engine::Application& app);
    // The fifteen start-up steps in their order, with their seams set.
    static std::vector<Foundation::StartStepEntry> StartSteps();
    // Wires the seams of the current application once: the store's chest slots into the player data,
    // the store's windows and analytics, the account window, the tutorial's input block, the bots' brains
    // and the ultas' animation table.
    static void Compose();
    // Texts the start-up shows, for keys the localization table does not have yet.
    static void AddBuiltInTexts();
};

}  // namespace Quornix::Game
