#pragma once
#include "platform/engine/core/Math.h"

namespace Quornix::UI {

// Pointer notifications that the interface camera delivers to the components of the pressed object.
// A component takes part by also deriving from this interface and overriding what it needs.
class UIEventHandler {
public:
    virtual ~UIEventHandler() = default;
    virtual void OnPress(bool /*isPressed*/) {}
    virtual void OnClick() {}
    virtual void OnDrag(Engine::Vector2 /*delta*/) {}
    virtual void OnDragEnd() {}
};

}  // namespace Quornix::UI
