/*
 * Blends the widget's colour between two ends, and does nothing without a widget.
 */
#include "platform/ui/TweenColor.h"

#include "platform/engine/core/GameObject.h"
#include "platform/ui/Widget.h"

namespace Quornix::UI {

void TweenColor::OnUpdate(float f, bool) {
    if (Widget* w = GetComponent<Widget>()) w->color = Engine::Color::Lerp(from, to, f);
}

}  // namespace Quornix::UI
