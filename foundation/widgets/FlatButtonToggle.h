#pragma once
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"

namespace Quornix::UI {
class Button;
class Label;
class Sprite;
}  // namespace Quornix::UI

namespace Quornix::UIScripts {

// A flat button that sinks while pressed: the front face hides, the back and content take the click
// colours and the icon and label move by ClickOffset until the press ends, then move back.
class FlatButtonToggle : public Engine::Component {
public:
    bool IsAllowedClick = true;
    Engine::Ref<UI::Button> ButtonTarget;
    Engine::Ref<Engine::GameObject> FrontSprite;
    Engine::Ref<UI::Sprite> BackSprite;
    Engine::Ref<UI::Sprite> ButtonIcon;
    Engine::Ref<UI::Label> ButtonLabel;
    Engine::Color ClickColorBack, ClickColorContent;
    Engine::Vector3 ClickOffset{1.32f, 2.54f, 0};

    bool IsInPressedLook() const { return _isOnClick; }

protected:
    void Start() override;
    void Update() override;

private:
    void Move(float sign);
    Engine::Color _backColor, _contentColor;
    bool _isOnClick = false;
};

}  // namespace Quornix::UIScripts
