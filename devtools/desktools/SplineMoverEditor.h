#pragma once
#include <vector>

#include "devtools/desktools/GizmoLine.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"

namespace Quornix::Engine {
class Spline;
}

namespace Quornix::DevTools {

// Level design: puts its object at a percentage along a spline, and shows the escort save points' crab
// distances around itself as two circles.
class SplineMoverEditor : public Engine::Component {
public:
    static constexpr int CircleSegments = 40;

    Engine::Ref<Engine::Spline> spline;
    float splineFactor = 0;
    int MAX_PERCENT = 100;

    // The scene view's circles: green at the largest crab distance, red at the smallest; none without a
    // save-point controller.
    std::vector<GizmoLine> OnDrawGizmos() const;

protected:
    void Update() override;
};

}  // namespace Quornix::DevTools
