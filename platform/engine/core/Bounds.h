#pragma once
#include "platform/engine/core/Math.h"

namespace Quornix::Engine {

// An axis-aligned box by centre and half-size.
struct Bounds {
    Vector3 center{0};
    Vector3 extents{0};

    Bounds() = default;
    Bounds(const Vector3& c, const Vector3& size) : center(c), extents(size * 0.5f) {}
    static Bounds MinMax(const Vector3& min, const Vector3& max) {
        return Bounds((min + max) * 0.5f, max - min);
    }
    static Bounds FromCenterExtents(const Vector3& c, const Vector3& halfSize) {
        return Bounds(c, halfSize * 2.0f);
    }

    Vector3 Size() const { return extents * 2.0f; }
    Vector3 Min() const { return center - extents; }
    Vector3 Max() const { return center + extents; }
    void SetMinMax(const Vector3& min, const Vector3& max) { *this = MinMax(min, max); }
    bool Contains(const Vector3& p) const;
    bool Intersects(const Bounds& other) const;
    void Encapsulate(const Vector3& p);
    void Encapsulate(const Bounds& other);
    void Expand(float amount) { extents += Vector3(amount * 0.5f); }
    Vector3 ClosestPoint(const Vector3& p) const { return glm::clamp(p, Min(), Max()); }
    // The box that holds this one after `m` (an affine transform) moves it.
    Bounds Transformed(const Matrix4& m) const;
    // The box around `points`; empty at the origin for none.
    template <class Points>
    static Bounds Around(const Points& points) {
        auto it = std::begin(points);
        if (it == std::end(points)) return {};
        Bounds b(*it, Vector3(0));
        for (; it != std::end(points); ++it) b.Encapsulate(*it);
        return b;
    }
    bool operator==(const Bounds&) const = default;
};

}  // namespace Quornix::Engine
