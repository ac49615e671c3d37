#pragma once
#include <span>
#include <vector>

#include "platform/engine/rendering/Renderer.h"

namespace Quornix::Engine {

// A line through points (aim lines, beams), in world space or the object's own.
class LineRenderer final : public Renderer {
public:
    float startWidth = 1;
    float endWidth = 1;
    float widthMultiplier = 1;
    Color startColor = Color::White();
    Color endColor = Color::White();
    bool useWorldSpace = true;
    bool loop = false;

    int PositionCount() const { return static_cast<int>(positions.size()); }
    // New points are at the origin.
    void SetPositionCount(int count) {
        positions.resize(static_cast<std::size_t>(std::max(0, count)), Vector3(0));
    }
    // An index outside the line is logged and ignored.
    void SetPosition(int index, const Vector3& position);
    Vector3 GetPosition(int index) const;
    // Copied into the renderer's own list, which keeps its room from call to call.
    void SetPositions(std::span<const Vector3> points) { positions.assign(points.begin(), points.end()); }
    const std::vector<Vector3>& GetPositions() const { return positions; }
    // Room for `count` points without changing the line, for a pooled line whose first use must not allocate.
    void ReservePositions(int count) { positions.reserve(static_cast<std::size_t>(std::max(0, count))); }
    // Width at `t` along the line (0 start, 1 end), multiplier included.
    float WidthAt(float t) const { return Mathf::Lerp(startWidth, endWidth, t) * widthMultiplier; }
    Color ColorAt(float t) const { return Color::Lerp(startColor, endColor, t); }

    Bounds GetLocalBounds() const override;

private:
    std::vector<Vector3> positions;
};

}  // namespace Quornix::Engine
