#include "platform/engine/rendering/TrailRenderer.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Time.h"

namespace Quornix::Engine {

void TrailRenderer::Clear() {
    points.clear();
    ++clearCount;
}

Vector3 TrailRenderer::GetPosition(int index) const {
    if (index < 0 || index >= PositionCount()) return Vector3(0);
    return points[static_cast<std::size_t>(index)].position;
}

void TrailRenderer::LateUpdate() {
    double dt = Time::DeltaTime();
    for (auto& p : points) p.age += dt;
    while (!points.empty() && points.front().age >= time) points.pop_front();
    if (emitting) {
        Vector3 here = transform()->Position();
        if (points.empty() || Vec::Distance(points.back().position, here) >= minVertexDistance)
            points.push_back({here, 0});
    }
    // A trail that has faded out with nothing to add takes its object with it, when asked.
    if (autodestruct && points.empty() && !emitting) Object::Destroy(gameObject());
}

}  // namespace Quornix::Engine
