/*
 * Shows a text in the label and replays the scale tween from its beginning, with the fade as a
 * separate second step.
 */
#include "store/chests/SpeedUpInfoController.h"

namespace Quornix::Store {

void SpeedUpInfoController::ShowText(const std::string& text) {
    ++shown;
    if (UI::Label* label = _label.Get()) {
        label->text = text;
        // An earlier fade may have left the label transparent.
        label->SetAlpha(1);
    }
    if (UI::TweenScale* scale = _tweenScale.Get()) {
        scale->ResetToBeginning();
        scale->PlayForward();
    }
}

void SpeedUpInfoController::StartAlpha() {
    if (UI::TweenAlpha* alpha = _tweenAlpha.Get()) {
        alpha->ResetToBeginning();
        alpha->PlayForward();
    }
}

}  // namespace Quornix::Store
