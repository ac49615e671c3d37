#pragma once
#include "platform/engine/core/Math.h"
#include "platform/ui/Tweener.h"

namespace Quornix::UI {

// Turns its object between two local rotations given as Euler angles in degrees.
class TweenRotation : public Tweener {
public:
    Engine::Vector3 from{0};
    Engine::Vector3 to{0};

protected:
    void OnUpdate(float f, bool) override;
};

}  // namespace Quornix::UI
