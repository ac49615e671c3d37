#pragma once
#include "platform/engine/core/Math.h"
#include "platform/ui/Tweener.h"

namespace Quornix::UI {

// Scales its object between two local scales.
class TweenScale : public Tweener {
public:
    Engine::Vector3 from{1};
    Engine::Vector3 to{1};

protected:
    void OnUpdate(float f, bool) override;
};

}  // namespace Quornix::UI
