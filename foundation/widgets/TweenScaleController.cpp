/*
 * Rewinds both scale tweens on Reset and plays the show tween forward on ShowOn; a tween that is
 * not set is skipped.
 */
#include "foundation/widgets/TweenScaleController.h"

#include "platform/ui/TweenScale.h"

namespace Quornix::Foundation {

void TweenScaleController::Reset() {
    if (UI::TweenScale* t = scaleShowOn.Get()) t->ResetToBeginning();
    if (UI::TweenScale* t = scaleHideOn.Get()) t->ResetToBeginning();
}

void TweenScaleController::ShowOn() {
    if (UI::TweenScale* t = scaleShowOn.Get()) t->PlayForward();
}

}  // namespace Quornix::Foundation
