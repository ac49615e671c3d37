#pragma once
#include "platform/engine/core/Math.h"

namespace Quornix::Engine {

// A half-line from an origin along a unit direction.
struct Ray {
    Vector3 origin{0};
    Vector3 direction{0, 0, 1};

    Ray() = default;
    Ray(const Vector3& o, const Vector3& d) : origin(o), direction(Vec::Normalized(d)) {}
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace Quornix::Engine
