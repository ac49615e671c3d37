#pragma once
#include <deque>

#include "platform/engine/rendering/Renderer.h"

namespace Quornix::Engine {

// A trail left behind a moving object (projectiles): while emitting, the object's world position is
// recorded each frame once it has moved `minVertexDistance`; points older than `time` seconds fade out.
class TrailRenderer final : public Renderer {
public:
    float time = 5;
    float minVertexDistance = 0.1f;
    float startWidth = 1;
    float endWidth = 1;
    Color startColor = Color::White();
    Color endColor = Color::White();
    bool emitting = true;
    bool autodestruct = false;

    // Removes every point of the trail.
    void Clear();
    int ClearCount() const { return clearCount; }
    int PositionCount() const { return static_cast<int>(points.size()); }
    Vector3 GetPosition(int index) const;

protected:
    bool WantsFrameCalls() const override { return true; }
    void LateUpdate() override;
    void OnDisable() override { points.clear(); }

private:
    struct Point {
        Vector3 position;
        double age;
    };
    std::deque<Point> points;
    int clearCount = 0;
};

}  // namespace Quornix::Engine
