#pragma once
#include "platform/engine/core/Math.h"
#include "platform/ui/Tweener.h"

namespace Quornix::UI {

// Colours the widget on its object.
class TweenColor : public Tweener {
public:
    Engine::Color from = Engine::Color::White();
    Engine::Color to = Engine::Color::White();

protected:
    void OnUpdate(float f, bool) override;
};

}  // namespace Quornix::UI
