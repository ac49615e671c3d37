#pragma once
#include <string_view>

namespace Quornix::Engine {
class Application;
}

namespace Quornix::Foundation {

// The client's own scenes and the window templates they use: 0 the start scene (the step runner, the
// routine host, the loading indicator and the connection-lost overlay), 1 the loader scene, 2 the
// main-menu scene. The executable and the tests call Register before loading scene 0.
struct SceneSetup {
    static constexpr int kStartScene = 0;
    static constexpr int kLoaderScene = 1;
    static constexpr int kMainMenuScene = 2;
    static constexpr std::string_view kConfirmWindow = "UI/Windows/ConfirmWindow";
    static constexpr std::string_view kWaitingWindow = "UI/Windows/WaitingWindow";
    static constexpr std::string_view kTermsWindow = "UI/Windows/TermsWindow";
    static constexpr std::string_view kMainMenuWindow = "UI/Windows/MainMenuWindow";
    static constexpr std::string_view kAccountWindow = "UI/Windows/AccountWindow";

    static void Register(Engine::Application& app);
    // Texts the start-up shows, for keys the localization table does not have yet.
    static void AddBuiltInTexts();
};

}  // namespace Quornix::Foundation
