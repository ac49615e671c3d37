/*
 * Stores a box as centre and half extents and converts to corners where that is easier.
 */
#pragma once
#include "platform/engine/Math.h"

namespace Quornix::Engine {

// An axis-aligned box by centre and half extents.
struct Bounds {
    Vector3 center{0};
    Vector3 extents{0};

    Vector3 Min() const { return center - extents; }
    Vector3 Max() const { return center + extents; }
    Vector3 Size() const { return extents * 2.0f; }
    static Bounds FromMinMax(const Vector3& min, const Vector3& max) {
        return {(min + max) * 0.5f, (max - min) * 0.5f};
    }
    bool Contains(const Vector3& p) const {
        Vector3 d = glm::abs(p - center);
        return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
    }
    // Grows through the corners: with x centre 0 and extent 1, adding x = 3 gives corners -1 and
    // 3, so centre 1 and extent 2.
    void Encapsulate(const Vector3& p) { *this = FromMinMax(glm::min(Min(), p), glm::max(Max(), p)); }
};

}  // namespace Quornix::Engine
