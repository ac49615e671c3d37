#pragma once
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"
#include "platform/ui/UIEventHandler.h"

namespace Quornix::UI {

class Widget;

// A button: four state colours on its target widget, an enabled flag and a click event.
class Button : public Engine::Component, public UIEventHandler {
public:
    enum class State { Normal, Hover, Pressed, Disabled };

    // The object whose widget takes the state colours; none: this object.
    Engine::Ref<Engine::GameObject> tweenTarget;
    Engine::Color defaultColor = Engine::Color::White();
    Engine::Color hover = {0.88f, 0.88f, 0.88f, 1};
    Engine::Color pressed = {0.72f, 0.72f, 0.72f, 1};
    Engine::Color disabledColor = Engine::Color::Gray();
    Engine::Event<> onClick;

    State GetState() const { return state; }
    bool IsPressed() const { return state == State::Pressed; }
    bool IsEnabled() const { return isEnabled; }
    void SetIsEnabled(bool value);
    void SetState(State value, bool instant);
    // Puts the current state's colour on the target widget. Nothing is animated, so instant or not is the
    // same.
    void UpdateColor(bool instant);
    Engine::Color StateColor(State s) const;
    Widget* TargetWidget() const;

    void OnPress(bool isPressed) override;
    void OnClick() override;

protected:
    void Awake() override;
    bool WantsFrameCalls() const override { return false; }

private:
    bool isEnabled = true;
    State state = State::Normal;
};

}  // namespace Quornix::UI
