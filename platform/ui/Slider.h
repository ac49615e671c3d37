#pragma once
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Object.h"
#include "platform/ui/UIEventHandler.h"

namespace Quornix::UI {

class Sprite;

// A slider with a value from 0 to 1, optionally snapped to steps; dragging moves it along its length.
class Slider : public Engine::Component, public UIEventHandler {
public:
    // 0 or 1: continuous; otherwise the value snaps to this many evenly spaced steps.
    int numberOfSteps = 0;
    // Screen units of drag for the whole range.
    float length = 200;
    // Filled to the value.
    Engine::Ref<Sprite> foreground;
    Engine::Event<float> onChange;

    float Value() const { return value; }
    void SetValue(float v);

    void OnDrag(Engine::Vector2 delta) override { SetValue(value + delta.x / (length > 0 ? length : 1)); }

protected:
    bool WantsFrameCalls() const override { return false; }

private:
    float value = 1;
};

}  // namespace Quornix::UI
