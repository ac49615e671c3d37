/*
 * Clamps and snaps a slider's value, then updates the fill and tells listeners about changes.
 */
#include "platform/ui/Slider.h"

#include <cmath>

#include "platform/ui/Sprite.h"

namespace Quornix::UI {

void Slider::SetValue(float v) {
    if (!(v >= 0)) v = 0;  // NaN too
    if (v > 1) v = 1;
    if (numberOfSteps > 1) {
        const float steps = static_cast<float>(numberOfSteps - 1);
        // With 5 steps, 0.6 * 4 = 2.4 rounds to 2 and gives 0.5.
        v = std::round(v * steps) / steps;
    }
    if (Sprite* s = foreground.Get()) s->SetFillAmount(v);
    // The fill is set even when the value stays the same, but onChange is not raised.
    if (v == value) return;
    value = v;
    onChange.Invoke(value);
}

}  // namespace Quornix::UI
