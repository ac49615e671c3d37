#include "platform/engine/core/Spline.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Transform.h"

namespace Quornix::Engine {

int Spline::ControlPointCount() const {
    return transform()->ChildCount();
}

Transform* Spline::ControlPoint(int index) const {
    return transform()->GetChild(index);
}

const SplinePath& Spline::Path() const {
    std::vector<Vector3> points;
    for (Transform* child : transform()->Children()) points.push_back(child->Position());
    if (points != cachedPoints || mode != cachedMode || closed != cachedClosed) {
        cachedPoints = points;
        cachedMode = mode;
        cachedClosed = closed;
        path.Set(std::move(points), mode, closed);
    }
    return path;
}

}  // namespace Quornix::Engine
