/*
 * Turns the settings of box, sphere, capsule and mesh colliders into world-space bounds, point
 * tests and triangles. Sizes are stored unscaled, and scale, position and rotation are read from
 * the transform on each call, so results follow the object without a cache. Shape setters store
 * their value and go through Changed, which has the physics world rebuild the collider while entry
 * is set. Enabling registers the collider with that world; disabling or destroying takes it out.
 */
#include "platform/engine/physics/Collider.h"

#include <array>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/physics/PhysicsInternal.h"
#include "platform/engine/physics/PhysicsWorld.h"

namespace Quornix::Engine {

namespace {
// Corner i lies on the positive side of x, y and z where its bits 0, 1 and 2 are set, so corner 5
// is (+x, -y, +z). The face table relies on this numbering; change them together.
void AddBox(const Vector3& centre, const Quaternion& rotation, const Vector3& half,
            std::vector<Vector3>& vertices, std::vector<int>& triangles) {
    // Taken before the corners go in, since the arrays may already hold other shapes: after one
    // box, base is 8 and the first face becomes 8, 9, 13.
    int base = static_cast<int>(vertices.size());
    for (int i = 0; i < 8; ++i) {
        Vector3 corner((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z);
        vertices.push_back(centre + rotation * corner);
    }
    // Outward-facing, counter-clockwise seen from outside with +Y up (Recast's walkable test wants the top
    // up).
    constexpr std::array<int, 36> faces = {0, 1, 5, 0, 5, 4, 2, 6, 7, 2, 7, 3, 0, 4, 6, 0, 6, 2,
                                           1, 3, 7, 1, 7, 5, 0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6};
    for (int f : faces) triangles.push_back(base + f);
}

// A low polygon sphere-swept segment for navigation input: a box around the shape is enough there.
void AddRoundBox(const Bounds& b, std::vector<Vector3>& vertices, std::vector<int>& triangles) {
    AddBox(b.center, Quaternion(1, 0, 0, 0), b.extents, vertices, triangles);
}
}  // namespace

// ---- Collider ----

void Collider::SetIsTrigger(bool value) {
    if (isTrigger == value) return;
    isTrigger = value;
    Changed();
}

void Collider::SetCenter(const Vector3& value) {
    center = value;
    Changed();
}

void Collider::Changed() {
    // Outside the world the new value is only stored; there is no registered shape to rebuild.
    if (!entry) return;
    if (auto* world = PhysicsWorld::Find()) world->RebuildCollider(this);
}

Rigidbody* Collider::AttachedRigidbody() const {
    return entry && entry->body ? entry->body->rb : nullptr;
}

Vector3 Collider::Scale() const {
    return transform()->LossyScale();
}

Vector3 Collider::WorldCenter() const {
    Transform* t = transform();
    // Mesh bounds come straight from the vertices. MeshCollider::GetBounds must not call
    // WorldCenter, or the two would call each other without end.
    if (GetKind() == Kind::Mesh) return GetBounds().center;
    return t->Position() + t->Rotation() * (center * t->LossyScale());
}

Quaternion Collider::WorldRotation() const {
    return transform()->Rotation();
}

void Collider::OnEnable() {
    PhysicsWorld::Current().AddCollider(this);
}

void Collider::OnDisable() {
    if (auto* world = PhysicsWorld::Find()) world->RemoveCollider(this);
}

// A collider destroyed after being disabled asks for removal a second time, so RemoveCollider has
// to accept one that has already left.
void Collider::OnDestroy() {
    OnDisable();
}

// ---- BoxCollider ----

void BoxCollider::SetSize(const Vector3& value) {
    size = value;
    Changed();
}

Vector3 BoxCollider::ScaledHalfExtents() const {
    return glm::abs(size * Scale()) * 0.5f;
}

Bounds BoxCollider::GetBounds() const {
    Vector3 half = ScaledHalfExtents();
    glm::mat3 r = glm::mat3_cast(WorldRotation());
    // The columns of r are the box's axes in world space; summing their absolute parts gives the
    // enclosing extent. Half extents of 1 turned 45 degrees about Y give about 1.41 in x and z,
    // and 1 in y.
    Vector3 extent = glm::abs(r[0]) * half.x + glm::abs(r[1]) * half.y + glm::abs(r[2]) * half.z;
    return Bounds::FromCenterExtents(WorldCenter(), extent);
}

bool BoxCollider::ContainsPoint(const Vector3& p) const {
    Vector3 local = glm::inverse(WorldRotation()) * (p - WorldCenter());
    Vector3 half = ScaledHalfExtents();
    // Strict comparisons: a point on a face counts as outside, and a box with a zero side contains
    // nothing.
    return std::fabs(local.x) < half.x && std::fabs(local.y) < half.y && std::fabs(local.z) < half.z;
}

void BoxCollider::AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& triangles) const {
    AddBox(WorldCenter(), WorldRotation(), ScaledHalfExtents(), vertices, triangles);
}

// ---- SphereCollider ----

void SphereCollider::SetRadius(float value) {
    radius = value;
    Changed();
}

float SphereCollider::ScaledRadius() const {
    // Uneven scale still leaves a sphere: radius 0.5 with scale (1, -3, 2) gives 1.5.
    Vector3 s = glm::abs(Scale());
    return std::fabs(radius) * std::max({s.x, s.y, s.z});
}

Bounds SphereCollider::GetBounds() const {
    return Bounds::FromCenterExtents(WorldCenter(), Vector3(ScaledRadius()));
}

bool SphereCollider::ContainsPoint(const Vector3& p) const {
    return Vec::SqrMagnitude(p - WorldCenter()) < ScaledRadius() * ScaledRadius();
}

void SphereCollider::AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& triangles) const {
    AddRoundBox(GetBounds(), vertices, triangles);
}

// ---- CapsuleCollider ----

void CapsuleCollider::SetRadius(float value) {
    radius = value;
    Changed();
}

void CapsuleCollider::SetHeight(float value) {
    height = value;
    Changed();
}

void CapsuleCollider::SetDirection(int axis) {
    // The value indexes vector components in ScaledSegmentLength and Segment, so it must stay
    // within 0 to 2; 5 becomes 2.
    direction = std::clamp(axis, 0, 2);
    Changed();
}

float CapsuleCollider::ScaledRadius() const {
    Vector3 s = glm::abs(Scale());
    // a and b are the scales of the two axes across the capsule; the scale along it affects only
    // the height.
    float a = direction == 0 ? s.y : s.x;
    float b = direction == 2 ? s.y : s.z;
    return std::fabs(radius) * std::max(a, b);
}

float CapsuleCollider::ScaledSegmentLength() const {
    float axisScale = std::fabs(Scale()[direction]);
    // Both caps come off the height: the defaults at scale 1 give 2 - 2 * 0.5 = 1. A height below
    // two radii gives 0, which makes the capsule a sphere.
    return std::max(0.0f, std::fabs(height) * axisScale - 2 * ScaledRadius());
}

void CapsuleCollider::Segment(Vector3& a, Vector3& b) const {
    Vector3 axis(0);
    axis[direction] = 1;
    Vector3 half = WorldRotation() * axis * (ScaledSegmentLength() * 0.5f);
    a = WorldCenter() - half;
    b = WorldCenter() + half;
}

Bounds CapsuleCollider::GetBounds() const {
    Vector3 a, b;
    Segment(a, b);
    float r = ScaledRadius();
    return Bounds::MinMax(glm::min(a, b) - Vector3(r), glm::max(a, b) + Vector3(r));
}

bool CapsuleCollider::ContainsPoint(const Vector3& p) const {
    Vector3 a, b;
    Segment(a, b);
    Vector3 ab = b - a;
    float len2 = glm::dot(ab, ab);
    // Position of the segment's nearest point to p, from 0 at a to 1 at b; clamping lets the caps
    // round off the ends. A zero-length segment would divide by zero, so it uses a.
    float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    float r = ScaledRadius();
    return Vec::SqrMagnitude(p - (a + ab * t)) < r * r;
}

void CapsuleCollider::AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& triangles) const {
    AddRoundBox(GetBounds(), vertices, triangles);
}

// ---- MeshCollider ----

void MeshCollider::SetMesh(std::shared_ptr<const TriangleMesh> value) {
    if (value && !value->IsValid()) {
        Log::Error("Physics: mesh given to the collider of '" + Name() + "' is malformed; ignored");
        // The collider then has no mesh at all; the one it held before is replaced too.
        value.reset();
    }
    mesh = std::move(value);
    Changed();
}

Bounds MeshCollider::GetBounds() const {
    Transform* t = transform();
    if (!mesh || mesh->vertices.empty()) return {t->Position(), Vector3(0)};
    // Starts from a real vertex, because starting from zero would stretch the bounds to the world
    // origin.
    Bounds b{t->TransformPoint(mesh->vertices.front()), Vector3(0)};
    for (const auto& v : mesh->vertices) b.Encapsulate(t->TransformPoint(v));
    return b;
}

void MeshCollider::AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& triangles) const {
    if (!mesh) return;
    Transform* t = transform();
    int base = static_cast<int>(vertices.size());
    for (const auto& v : mesh->vertices) vertices.push_back(t->TransformPoint(v));
    for (int i : mesh->triangles) triangles.push_back(base + i);
}

}  // namespace Quornix::Engine
