#pragma once
#include <string_view>

namespace Quornix::Engine {
class GameObject;
class Resources;
}  // namespace Quornix::Engine

namespace Quornix::Menu {

// The menu's windows whose templates the menu builds itself.
struct MenuTemplates {
    static constexpr std::string_view kGameSettingsWindow = "UI/Windows/GameSettingsWindow";
    static constexpr std::string_view kSpeakerWindow = "UI/Windows/SpeakerWindow";
    static constexpr std::string_view kRateUsWindow = "UI/Windows/RateUsWindow";
    static void Register(Engine::Resources& resources);
    // The account window: its two account sides, the layouts' backgrounds and the buttons.
    static void BuildAccountWindow(Engine::GameObject& go);
};

}  // namespace Quornix::Menu
