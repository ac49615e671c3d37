/*
 * Reads and writes the alpha that a fade works on. A panel takes precedence over a widget on the
 * same object, and with neither, reading gives 1 and writing does nothing.
 */
#include "platform/ui/TweenAlpha.h"

#include "platform/engine/core/GameObject.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Widget.h"

namespace Quornix::UI {

float TweenAlpha::Value() const {
    if (Panel* p = GetComponent<Panel>()) return p->alpha;
    if (Widget* w = GetComponent<Widget>()) return w->Alpha();
    return 1;
}

void TweenAlpha::SetValue(float a) {
    if (Panel* p = GetComponent<Panel>())
        p->alpha = a;
    else if (Widget* w = GetComponent<Widget>())
        w->SetAlpha(a);
}

}  // namespace Quornix::UI
