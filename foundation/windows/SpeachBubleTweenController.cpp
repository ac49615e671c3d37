/*
 * Drives a speech bubble with two separate fades, one run to show a text and one to hide it; a
 * part whose reference is empty is skipped.
 */
#include "foundation/windows/SpeachBubleTweenController.h"

#include "platform/ui/Label.h"
#include "platform/ui/TweenAlpha.h"

namespace Quornix::Foundation {

void SpeachBubleTweenController::ShowText(const std::string& text) {
    // Both fades are reset before the text changes, so nothing left from an earlier show or hide
    // carries over.
    if (UI::TweenAlpha* t = _speechAlphaOn.Get()) t->ResetToBeginning();
    if (UI::TweenAlpha* t = _speechAlphaOff.Get()) t->ResetToBeginning();
    if (UI::Label* l = _label.Get()) l->text = text;
    if (UI::TweenAlpha* t = _speechAlphaOn.Get()) t->PlayForward();
}

void SpeachBubleTweenController::Hide() {
    if (UI::TweenAlpha* t = _speechAlphaOff.Get()) {
        t->ResetToBeginning();
        t->PlayForward();
    }
}

void SpeachBubleTweenController::Stop() {
    for (UI::TweenAlpha* t : {_speechAlphaOn.Get(), _speechAlphaOff.Get()}) {
        if (!t) continue;
        t->ResetToBeginning();
        t->SetEnabled(false);
    }
}

}  // namespace Quornix::Foundation
