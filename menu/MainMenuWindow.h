#pragma once
#include <any>
#include <functional>
#include <optional>
#include <vector>

#include "backend/records/Repository.h"
#include "foundation/windows/BaseWindow.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Object.h"

namespace Quornix::Engine {
class Camera;
class GameObject;
class Transform;
}  // namespace Quornix::Engine
namespace Quornix::Store {
class MainMenuCategoryTicketWidget;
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
    // One anchor per hero category, indexed by category - 1: the shadow as child 0, the hero as child 1.
    std::vector<Engine::Ref<Engine::Transform>> _parentForChar;
    std::vector<Engine::Ref<Store::MainMenuCategoryTicketWidget>> _ticketWidgets;
    Engine::Ref<Engine::Camera> _cameraFor3D;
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
    // Opens the hero store on the slot's class.
    void SlotCLick(VantrelLab::Nivorn::ClassCategory category);
    // The slot anchor of a class; none for a class without one.
    Engine::GameObject* GetParentFromCategory(VantrelLab::Nivorn::ClassCategory category) const;
    // The hero models follow the slot records again.
    void LoadAllSlots();

protected:
    void Start() override;
    void OnDestroy() override;
    // Start runs only for components that take frame calls.
    bool WantsFrameCalls() const override { return true; }

private:
    void CheckForTopWindow(Foundation::BaseWindow* topWindow);
    void RecheckSlots();
    void DeleteOldCharIfNeed(std::size_t index);
    void SetCharInSlot(int charID, int weaponID, VantrelLab::Nivorn::ClassCategory category);
    void InitTicketWidgets();
    void HideTicketWidget();
    // The index of a class in the slot arrays; none for None and unknown classes.
    static std::optional<std::size_t> SlotIndex(VantrelLab::Nivorn::ClassCategory category);

    bool _joinRequested = false;
    Engine::Connection topWindowHandler, updateDataHandler;
};

}  // namespace Quornix::Menu
