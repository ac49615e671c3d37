/*
 * Turns press and click events into a state, and the state into a widget colour. Changes pass
 * through SetState, which stores the state and recolours at once; the enabled flag is kept apart
 * and gates the input handlers.
 */
#include "platform/ui/Button.h"

#include "platform/engine/core/GameObject.h"
#include "platform/ui/Widget.h"

namespace Quornix::UI {

void Button::Awake() {
    UpdateColor(true);
}

Widget* Button::TargetWidget() const {
    Engine::GameObject* target = tweenTarget ? tweenTarget.Get() : gameObject();
    return target ? target->GetComponent<Widget>() : nullptr;
}

Engine::Color Button::StateColor(State s) const {
    switch (s) {
        case State::Hover:
            return hover;
        case State::Pressed:
            return pressed;
        case State::Disabled:
            return disabledColor;
        default:
            return defaultColor;
    }
}

void Button::UpdateColor(bool) {
    if (Widget* w = TargetWidget()) w->color = StateColor(state);
}

void Button::SetState(State value, bool instant) {
    state = value;
    UpdateColor(instant);
}

void Button::SetIsEnabled(bool value) {
    isEnabled = value;
    // Enabling lands in Normal, whatever the state was before.
    SetState(value ? State::Normal : State::Disabled, true);
}

void Button::OnPress(bool isPressed) {
    // Releases are ignored too, so a button disabled while held keeps its disabled colour.
    if (!isEnabled) return;
    SetState(isPressed ? State::Pressed : State::Normal, false);
}

void Button::OnClick() {
    if (isEnabled) onClick.Invoke();
}

}  // namespace Quornix::UI
