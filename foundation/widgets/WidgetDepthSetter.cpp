/*
 * Collects the widgets on the direct children with their depth range, then shifts them together so
 * the range lands just above or below another setter's. The stored range moves with the widgets,
 * so no rescan is needed, but Awake must have run first on both setters.
 */
#include "foundation/widgets/WidgetDepthSetter.h"

#include <algorithm>
#include <climits>

#include "platform/engine/core/GameObject.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Widget.h"

namespace Quornix::Foundation {

void WidgetDepthSetter::Awake() {
    _nestedWidgets.clear();
    // Starting from reversed extremes lets the first widget set both ends.
    int lo = INT_MAX, hi = INT_MIN;
    for (Engine::Transform* child : transform()->Children()) {
        UI::Widget* w = child->gameObject()->GetComponent<UI::Widget>();
        if (!w) continue;
        _nestedWidgets.emplace_back(w);
        lo = std::min(lo, w->depth);
        hi = std::max(hi, w->depth);
    }
    // Without widgets the extremes must not be stored, as later depth sums would overflow.
    if (!_nestedWidgets.empty()) {
        smallestDepth = lo;
        highestDepth = hi;
    }
}

void WidgetDepthSetter::Shift(int amount) {
    for (auto& ref : _nestedWidgets)
        if (UI::Widget* w = ref.Get()) w->depth += amount;
    smallestDepth += amount;
    highestDepth += amount;
}

void WidgetDepthSetter::SetFront(const WidgetDepthSetter& element) {
    if (UI::Sprite* icon = _icon.Get()) icon->color = SELECT_COLOR;
    // A range of 2..5 against a highest depth of 10 shifts by 10 + 1 - 2 = 9, to 11..14.
    Shift(element.highestDepth + 1 - smallestDepth);
}

void WidgetDepthSetter::SetBack(const WidgetDepthSetter& element) {
    if (UI::Sprite* icon = _icon.Get()) icon->color = UNSELECT_COLOR;
    // A range of 11..14 against a smallest depth of 10 shifts by 10 - 1 - 14 = -5, to 6..9.
    Shift(element.smallestDepth - 1 - highestDepth);
}

}  // namespace Quornix::Foundation
