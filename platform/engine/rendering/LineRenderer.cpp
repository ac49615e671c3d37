/*
 * Guards access to a line's points by index and works out the line's bounds in the object's own
 * space.
 */
#include "platform/engine/rendering/LineRenderer.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"

namespace Quornix::Engine {

void LineRenderer::SetPosition(int index, const Vector3& position) {
    if (index < 0 || index >= PositionCount()) {
        Log::Error("LineRenderer on '" + Name() + "': position " + std::to_string(index) +
                   " outside the line of " + std::to_string(PositionCount()));
        return;
    }
    positions[static_cast<std::size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    // A bad index reads as the origin, without the log entry SetPosition makes.
    if (index < 0 || index >= PositionCount()) return Vector3(0);
    return positions[static_cast<std::size_t>(index)];
}

Bounds LineRenderer::GetLocalBounds() const {
    if (!useWorldSpace) return Bounds::Around(positions);
    // World points are converted one by one before boxing, so the box fits the line along the
    // object's own axes.
    std::vector<Vector3> local;
    for (const auto& p : positions) local.push_back(transform()->InverseTransformPoint(p));
    return Bounds::Around(local);
}

}  // namespace Quornix::Engine
