#pragma once
#include <memory>

#include "battle/net/MultiplayerManager.h"
#include "foundation/windows/BaseWindow.h"
#include "platform/engine/rendering/Material.h"
#include "platform/engine/core/Object.h"

namespace Quornix::UI {
class Label;
class UITexture;
}  // namespace Quornix::UI

namespace Quornix::Battle {

// A window with one button per game mode that starts a battle of the chosen mode.
class LobbyWindow : public Foundation::BaseWindow {
public:
    static LobbyWindow* ShowWindow();
    // Bound to the mode buttons: an active button starts the mode; the window hides either way.
    void OnGameModeClick(GameModeType mode, bool isActive);
    void StartConnectionToRoom(GameModeType mode);
};

// One mode button of the lobby window.
class LobbyWindowItem : public Engine::Component {
public:
    // Settings of the window's template.
    GameModeType gameMode = GameModeType::Escort;
    std::shared_ptr<Engine::Material> grayScale;
    Engine::Ref<UI::UITexture> icon;
    Engine::Ref<UI::UITexture> background;
    Engine::Ref<UI::Label> subLabel;
    bool buttonIsActive = false;

protected:
    void OnEnable() override;
    bool WantsFrameCalls() const override { return false; }
};

}  // namespace Quornix::Battle
