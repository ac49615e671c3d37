#pragma once
#include <any>
#include <functional>
#include <vector>

#include "foundation/windows/BaseWindow.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Object.h"

namespace Quornix::Engine {
class GameObject;
}
namespace Quornix::UI {
class Button;
}

namespace Quornix::Menu {

// The main menu's window: the hub of the main-menu scene. The back key never hides it.
class MainMenuWindow : public Foundation::BaseWindow {
public:
    static constexpr int CHAR_SHADOW_INDEX = 0;

    // Set on the template.
    Engine::Ref<UI::Button> _battle_Button;
    Engine::Ref<UI::Button> gameSettings;
    Engine::Ref<UI::Button> winStreakButton;
    Engine::Ref<Engine::GameObject> _offerwallWidget;
    Engine::Ref<Engine::GameObject> _offerWidget;
    Engine::Ref<Engine::GameObject> _testRoomButton;
    // One slot button per hero category, indexed by category - 1.
    std::vector<Engine::Ref<UI::Button>> _slotIcons;
    // A press of the battle button that starts a join.
    Engine::Event<> StartBattleButtonClicked;

    static MainMenuWindow* ShowWindow();

    bool IsHubWindow() const override { return true; }
    void OnShow(const std::any& windowData) override;

    UI::Button* StartBattleButton() const { return _battle_Button.Get(); }
    // The tutorials keep only the battle button usable, or nothing, and give everything back.
    void DisableNotStartButton();
    void DisableAll();
    void EnableAll();
    void SetActiveSlots(bool value);

    // A second press while the first join is under way would start a second join.
    void OnClick_BattleButton();
    void OnClick_GameSettings();
    bool JoinRequested() const { return _joinRequested; }

protected:
    void Start() override;
    // Start runs only for components that take frame calls.
    bool WantsFrameCalls() const override { return true; }

private:
    bool _joinRequested = false;
};

}  // namespace Quornix::Menu
