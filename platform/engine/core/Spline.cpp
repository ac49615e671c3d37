/*
 * Offers the world positions of an object's children as a path, keeping the last result until a
 * position, the mode or the closed flag changes.
 */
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
    // The track is rebuilt only when a point has moved; an unchanged one is compared in place.
    const auto& children = transform()->Children();
    // The counts must match before the loop starts, as it indexes cachedPoints by child.
    // Reordering children also counts as a change.
    bool same = mode == cachedMode && closed == cachedClosed && children.size() == cachedPoints.size();
    for (std::size_t i = 0; same && i < children.size(); ++i)
        same = children[i]->Position() == cachedPoints[i];
    if (!same) {
        std::vector<Vector3> points;
        points.reserve(children.size());
        for (Transform* child : children) points.push_back(child->Position());
        // Copied, not moved, because points itself is handed to the path below.
        cachedPoints = points;
        cachedMode = mode;
        cachedClosed = closed;
        path.Set(std::move(points), mode, closed);
    }
    return path;
}

}  // namespace Quornix::Engine
