/*
 * Tests and growth work on the corners derived from centre and half-size; the transform works on
 * centre and half-size directly.
 */
#include "platform/engine/core/Bounds.h"

namespace Quornix::Engine {

bool Bounds::Contains(const Vector3& p) const {
    Vector3 lo = Min(), hi = Max();
    return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& o) const {
    Vector3 a0 = Min(), a1 = Max(), b0 = o.Min(), b1 = o.Max();
    // Inclusive, so boxes that only share a face intersect.
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
}

void Bounds::Encapsulate(const Vector3& p) {
    // A default box is a point at the origin, so growing one keeps the origin inside.
    SetMinMax(glm::min(Min(), p), glm::max(Max(), p));
}

void Bounds::Encapsulate(const Bounds& o) {
    SetMinMax(glm::min(Min(), o.Min()), glm::max(Max(), o.Max()));
}

Bounds Bounds::Transformed(const Matrix4& m) const {
    Vector3 c = Vector3(m * Vector4(center, 1));
    // Half-size of the moved box: each axis gathers the absolute contributions of the basis vectors.
    glm::mat3 basis(m);
    Vector3 e(0);
    // Without abs, negative terms would cancel: half-size (1, 1, 1) turned 45 degrees about z
    // gives about (1.41, 1.41, 1), not x = 0.
    for (int axis = 0; axis < 3; ++axis) e += glm::abs(basis[axis]) * extents[axis];
    Bounds out;
    out.center = c;
    out.extents = e;
    return out;
}

}  // namespace Quornix::Engine
