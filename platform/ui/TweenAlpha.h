#pragma once
#include "platform/ui/Tweener.h"

namespace Quornix::UI {

// Fades the panel on its object, or else the widget on its object.
class TweenAlpha : public Tweener {
public:
    float from = 1;
    float to = 1;
    float Value() const;
    void SetValue(float a);

protected:
    void OnUpdate(float f, bool) override { SetValue(from + (to - from) * f); }
};

}  // namespace Quornix::UI
