/*
 * Forwards press and click callbacks to events, so listeners can subscribe without implementing
 * the handler interface themselves.
 */
#pragma once
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/ui/UIEventHandler.h"

namespace Quornix::Foundation {

// Button notifications as event lists that scenes wire up.
class ButtonEvent : public Engine::Component, public UI::UIEventHandler {
public:
    Engine::Event<> onPressDown;
    Engine::Event<> onPressUp;
    Engine::Event<> onClick;

    // One callback carries both edges: true raises onPressDown, false raises onPressUp.
    void OnPress(bool isPressed) override { (isPressed ? onPressDown : onPressUp).Invoke(); }
    void OnClick() override { onClick.Invoke(); }

protected:
    bool WantsFrameCalls() const override { return false; }
};

}  // namespace Quornix::Foundation
