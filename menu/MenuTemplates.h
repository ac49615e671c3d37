#pragma once
#include <string_view>

namespace Quornix::Engine {
class Resources;
}

namespace Quornix::Menu {

// The menu's windows whose templates the menu builds itself.
struct MenuTemplates {
    static constexpr std::string_view kGameSettingsWindow = "UI/Windows/GameSettingsWindow";
    static constexpr std::string_view kSpeakerWindow = "UI/Windows/SpeakerWindow";
    static constexpr std::string_view kRateUsWindow = "UI/Windows/RateUsWindow";
    static void Register(Engine::Resources& resources);
};

}  // namespace Quornix::Menu
