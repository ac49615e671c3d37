#pragma once
#include <string>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/SplinePath.h"

namespace Quornix::Engine {

class Transform;

// A spline in a scene: its control points are its object's direct children, in order, read in world space.
// The path follows the children when they move (checked on each query).
class Spline final : public Component {
public:
    SplineMode mode = SplineMode::CatmullRom;
    bool closed = false;
    // What the path is for (the escort track, a catapult flight); maps set it, the game reads it.
    std::string kind;

    int ControlPointCount() const;
    Transform* ControlPoint(int index) const;
    const SplinePath& Path() const;

    float Length() const { return Path().Length(); }
    Vector3 GetPoint(float t) const { return Path().GetPoint(t); }
    Vector3 GetPointAtDistance(float d) const { return Path().GetPointAtDistance(d); }
    Vector3 GetTangent(float t) const { return Path().GetTangent(t); }
    Quaternion GetRotation(float t) const { return Path().GetRotation(t); }
    SplinePath::Nearest NearestPoint(const Vector3& p) const { return Path().NearestPoint(p); }

protected:
    bool WantsFrameCalls() const override { return false; }

private:
    mutable SplinePath path;
    mutable std::vector<Vector3> cachedPoints;
    mutable SplineMode cachedMode = SplineMode::CatmullRom;
    mutable bool cachedClosed = false;
};

}  // namespace Quornix::Engine
