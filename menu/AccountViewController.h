#pragma once
#include <functional>
#include <optional>
#include <string>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"

namespace Quornix::Engine {
class Transform;
}
namespace Quornix::UI {
class Label;
class UITexture;
}  // namespace Quornix::UI
namespace Quornix::UIScripts {
class ButtonToggleColors;
}

namespace Quornix::Menu {

// One side of the account window: the card of one account's profile, or its empty tab.
class AccountViewController : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> selectPosition;
    Engine::Ref<Engine::Transform> overwritePosition;
    Engine::Ref<Engine::GameObject> emptyTab;
    Engine::Ref<Engine::GameObject> noEmptyTab;
    Engine::Ref<UI::Label> nicknameValue;
    Engine::Ref<UI::Label> goldValue;
    Engine::Ref<UI::Label> gemValue;
    Engine::Ref<UI::UITexture> rankIcon;
    Engine::Ref<UIScripts::ButtonToggleColors> buttonSelected;
    Engine::Ref<Engine::GameObject> selectedFrame;
    // The icon of a rank, from the rank road; none leaves the icon as it is.
    std::function<std::optional<std::string>(int rank)> rankIconOf;

    void SetAccountInfo(const std::string& nickname, int gold, int gem, int rank);
    void SetAccountEmpty() { _accountEmpty = true; }
    void SetSelected() { _accountWasSelected = true; }
    void SetSelectPosition() { MoveTo(selectPosition); }
    void SetOverwritePosition() { MoveTo(overwritePosition); }
    // Draws the marks set since the last call; the in-use mark is cleared once drawn.
    void InitAccount();

    bool IsAccountEmpty() const { return _accountEmpty; }

protected:
    bool WantsFrameCalls() const override { return false; }

private:
    void MoveTo(const Engine::Ref<Engine::Transform>& target);

    bool _accountEmpty = false;
    bool _accountWasSelected = false;
};

}  // namespace Quornix::Menu
