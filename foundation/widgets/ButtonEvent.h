#pragma once
#include "platform/engine/Component.h"
#include "platform/ui/Event.h"
#include "platform/ui/UIEventHandler.h"

namespace Quornix::Foundation {

// Button notifications as event lists that scenes wire up.
class ButtonEvent : public Engine::Component, public UI::UIEventHandler {
public:
    UI::Event<> onPressDown;
    UI::Event<> onPressUp;
    UI::Event<> onClick;

    void OnPress(bool isPressed) override { (isPressed ? onPressDown : onPressUp).Invoke(); }
    void OnClick() override { onClick.Invoke(); }

protected:
    bool WantsFrameCalls() const override { return false; }
};

}  // namespace Quornix::Foundation
