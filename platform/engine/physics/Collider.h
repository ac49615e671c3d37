#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/core/Bounds.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/TriangleMesh.h"

namespace Quornix::Engine {

class Rigidbody;
struct ColliderEntry;

// A physics shape on a scene object. It joins the application's physics world when enabled (on an active
// object) and leaves it when disabled or destroyed. Its layer and tag are its object's. A collider becomes
// part of the nearest rigid body on its object or above it; without one it is static. Trigger colliders
// report overlaps instead of colliding. Every change of shape or flags takes effect at once.
class Collider : public Component {
public:
    enum class Kind { Box, Sphere, Capsule, Mesh };
    virtual Kind GetKind() const = 0;

    bool IsTrigger() const { return isTrigger; }
    void SetIsTrigger(bool value);
    // Centre of the shape in the object's space (not used by mesh colliders).
    Vector3 Center() const { return center; }
    void SetCenter(const Vector3& value);
    // Static geometry never moves, so the world skips its pose check each step (map geometry).
    bool IsStatic() const { return isStatic; }
    void SetStatic(bool value) {
        if (isStatic != value) ++staticChanges;
        isStatic = value;
    }
    // Goes up whenever a collider becomes static or stops being so: the physics world's sync skips statics.
    static std::uint32_t StaticChanges() { return staticChanges; }

    // The body this collider is part of, when it is in the world as part of one.
    Rigidbody* AttachedRigidbody() const;
    // World-space bounds of the shape.
    virtual Bounds GetBounds() const = 0;
    // Whether a world point lies inside the shape (never for meshes, which have no inside).
    virtual bool ContainsPoint(const Vector3& worldPoint) const = 0;
    // Appends the shape as world-space triangles (navigation input).
    virtual void AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& triangles) const = 0;
    // World position of the shape's centre and its rotation.
    Vector3 WorldCenter() const;
    Quaternion WorldRotation() const;
    bool InWorld() const { return entry != nullptr; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    bool WantsFrameCalls() const override { return false; }
    // Re-registers the shape after a change, when it is in the world.
    void Changed();
    Vector3 Scale() const;

private:
    friend class PhysicsWorld;
    friend struct PhysicsWorldImpl;
    bool isTrigger = false;
    bool isStatic = false;
    static inline std::uint32_t staticChanges = 0;
    Vector3 center{0};
    ColliderEntry* entry = nullptr;
};

class BoxCollider final : public Collider {
public:
    Kind GetKind() const override { return Kind::Box; }
    Vector3 Size() const { return size; }
    void SetSize(const Vector3& value);
    // Half extents with the object's scale applied.
    Vector3 ScaledHalfExtents() const;
    Bounds GetBounds() const override;
    bool ContainsPoint(const Vector3& worldPoint) const override;
    void AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& triangles) const override;

private:
    Vector3 size{1};
};

class SphereCollider final : public Collider {
public:
    Kind GetKind() const override { return Kind::Sphere; }
    float Radius() const { return radius; }
    void SetRadius(float value);
    // Radius times the largest scale component.
    float ScaledRadius() const;
    Bounds GetBounds() const override;
    bool ContainsPoint(const Vector3& worldPoint) const override;
    void AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& triangles) const override;

private:
    float radius = 0.5f;
};

// A capsule along one axis of its object: 0 X, 1 Y (the default), 2 Z. Height includes both caps.
class CapsuleCollider final : public Collider {
public:
    Kind GetKind() const override { return Kind::Capsule; }
    float Radius() const { return radius; }
    void SetRadius(float value);
    float Height() const { return height; }
    void SetHeight(float value);
    int Direction() const { return direction; }
    void SetDirection(int axis);
    float ScaledRadius() const;
    // Distance between the two cap centres, scaled; never negative.
    float ScaledSegmentLength() const;
    // World end points of the inner segment.
    void Segment(Vector3& a, Vector3& b) const;
    Bounds GetBounds() const override;
    bool ContainsPoint(const Vector3& worldPoint) const override;
    void AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& triangles) const override;

private:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;
};

// A static triangle mesh (ground, ramps). It cannot be part of a moving body: on a rigid body it stays
// out of the world and an error is logged. Ray hits on it carry texture coordinates.
class MeshCollider final : public Collider {
public:
    Kind GetKind() const override { return Kind::Mesh; }
    const std::shared_ptr<const TriangleMesh>& Mesh() const { return mesh; }
    void SetMesh(std::shared_ptr<const TriangleMesh> value);
    Bounds GetBounds() const override;
    bool ContainsPoint(const Vector3&) const override { return false; }
    void AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& triangles) const override;

private:
    std::shared_ptr<const TriangleMesh> mesh;
};

}  // namespace Quornix::Engine
