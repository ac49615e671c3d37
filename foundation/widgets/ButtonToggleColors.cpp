/*
 * Keeps one on/off flag and pushes the matching colours and text to the button and label.
 * SetToggleState and the click connected in Awake both end in ApplyLook, but of the two only the
 * click goes on to raise the event.
 */
#include "foundation/widgets/ButtonToggleColors.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Localization.h"

namespace Quornix::UIScripts {

// Connects the click without applying a look, so the colours and text stay as they are until
// SetToggleState or ToggleColor runs.
void ButtonToggleColors::Awake() {
    if (UI::Button* b = ButtonTarget.Get()) clickHandler = b->onClick.Connect([this] { ToggleColor(); });
}

void ButtonToggleColors::SetToggleState(bool isOnState) {
    _isOnState = isOnState;
    ApplyLook();
}

void ButtonToggleColors::ToggleColor() {
    _isOnState = !_isOnState;
    ApplyLook();
    // Raised last, so listeners find the state and look already updated.
    ClickToggleButtonEvent.Invoke(_isOnState);
}

void ButtonToggleColors::ApplyLook() {
    if (UI::Button* b = ButtonTarget.Get()) {
        b->defaultColor = _isOnState ? OnNormal : OffNormal;
        b->hover = _isOnState ? OnHover : OffHover;
        b->pressed = _isOnState ? OnPressed : OffPressed;
        b->disabledColor = _isOnState ? OnDisabled : OffDisabled;
        b->UpdateColor(true);
    }
    // The label is independent of the button: either may be missing and the other is still
    // updated.
    if (UI::Label* l = toggleLabel.Get())
        l->text = UI::Localization::Get(_isOnState ? LOCALIZATION_KEY_ON : LOCALIZATION_KEY_OFF);
}

}  // namespace Quornix::UIScripts
