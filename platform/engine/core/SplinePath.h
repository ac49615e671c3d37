#pragma once
#include <vector>

#include "platform/engine/core/Math.h"

namespace Quornix::Engine {

enum class SplineMode { Linear = 0, CatmullRom = 1 };

// A path through control points: straight segments, or a uniform Catmull-Rom curve through every point
// (end points repeated at the ends; wrapped when closed). Positions along it are by arc length: t in [0, 1]
// is the fraction of the length, so equal steps of t are equal distances.
class SplinePath {
public:
    struct Nearest {
        float t = 0;
        float distance = 0;
        Vector3 point{0};
    };

    SplinePath() = default;
    explicit SplinePath(std::vector<Vector3> points, SplineMode mode = SplineMode::CatmullRom,
                        bool closed = false);

    void Set(std::vector<Vector3> points, SplineMode mode, bool closed);
    const std::vector<Vector3>& Points() const { return points; }
    SplineMode Mode() const { return mode; }
    bool Closed() const { return closed; }
    bool Empty() const { return points.empty(); }

    float Length() const { return table.empty() ? 0.0f : table.back().distance; }
    // t is clamped to [0, 1] (wrapped when closed).
    Vector3 GetPoint(float t) const;
    Vector3 GetPointAtDistance(float distance) const;
    // Unit direction of travel; +Z for a path with fewer than two distinct points.
    Vector3 GetTangent(float t) const;
    Quaternion GetRotation(float t, const Vector3& up = Vec::Up()) const;
    Nearest NearestPoint(const Vector3& position) const;

private:
    struct Sample {
        int segment;
        float u;
        float distance;
    };
    int SegmentCount() const;
    const Vector3& At(int index) const;
    Vector3 Evaluate(int segment, float u) const;
    Vector3 Derivative(int segment, float u) const;
    // Segment and local parameter at a distance along the path.
    void Locate(float distance, int& segment, float& u) const;
    float Normalise(float t) const;
    void Rebuild();

    std::vector<Vector3> points;
    SplineMode mode = SplineMode::CatmullRom;
    bool closed = false;
    std::vector<Sample> table;
};

}  // namespace Quornix::Engine
