/*
 * Works out a widget's panel, effective opacity and visibility on each call from the transform
 * chain above it, so nothing is cached or needs refreshing.
 */
#include "platform/ui/Widget.h"

#include "platform/ui/Panel.h"

namespace Quornix::UI {

Panel* Widget::GetPanel() const {
    return GetComponentInParent<Panel>();
}

float Widget::FinalAlpha() const {
    float a = color.a;
    for (Engine::Transform* t = transform(); t; t = t->Parent())
        for (Panel* p : t->gameObject()->GetComponents<Panel>()) a *= p->alpha;
    return a;
}

bool Widget::IsVisible() const {
    return IsActiveAndEnabled() && FinalAlpha() > 0.001f;
}

}  // namespace Quornix::UI
