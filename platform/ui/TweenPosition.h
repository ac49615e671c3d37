#pragma once
#include "platform/engine/core/Math.h"
#include "platform/ui/Tweener.h"

namespace Quornix::UI {

// Moves its object between two local (or world) positions.
class TweenPosition : public Tweener {
public:
    Engine::Vector3 from{0};
    Engine::Vector3 to{0};
    bool worldSpace = false;

protected:
    void OnUpdate(float f, bool) override;
};

}  // namespace Quornix::UI
