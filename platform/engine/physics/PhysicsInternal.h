#pragma once
// Bullet-side records of the physics world; included only by the physics sources.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/core/Object.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Rigidbody.h"

namespace Quornix::Engine {

struct PhysicsBody;

inline btVector3 ToBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return Quaternion(q.w(), q.x(), q.y(), q.z());
}
inline btTransform ToBt(const Vector3& p, const Quaternion& q) {
    return btTransform(ToBt(q), ToBt(p));
}

// What a Bullet collision object stands for: a collider of its own or a body with its colliders.
struct PhysicsOwner {
    ColliderEntry* collider = nullptr;
    PhysicsBody* body = nullptr;
};

struct ColliderEntry : BlockPooled {
    Collider* collider = nullptr;
    std::unique_ptr<btCollisionShape> shape;
    // Mesh storage that the Bullet mesh shape points into.
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    // A collider in the world on its own (static, or a trigger of a body that moves with it).
    std::unique_ptr<btCollisionObject> object;
    // The body it belongs to: as a compound child (childIndex >= 0) or as a trigger that follows it.
    PhysicsBody* body = nullptr;
    int childIndex = -1;
    // Pose, scale and layer when last put in the world.
    Vector3 syncedPosition{0};
    Quaternion syncedRotation{1, 0, 0, 0};
    Vector3 syncedScale{1};
    int layer = 0;
    // The transform's pose version at which the sync last found the scale above (and, for a collider in
    // the world on its own, the pose) still true; dropped whenever the entry is placed again.
    std::uint32_t checkedVersion = 0;
    bool checked = false;
    PhysicsOwner owner;
};

struct PhysicsBody : BlockPooled {
    Rigidbody* rb = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderEntry*, PoolAllocator<ColliderEntry*>> children;
    Vector3 writtenPosition{0};
    Quaternion writtenRotation{1, 0, 0, 0};
    // The transform's pose version at which the written pose above was its pose.
    std::uint32_t writtenVersion = 0;
    bool writtenKnown = false;
    // A kinematic body: the pose version whose pose Bullet holds, with its bounds; dropped when Bullet is
    // given anything else (a move, a rebuild).
    std::uint32_t posedVersion = 0;
    bool posed = false;
    // Velocities at the start of the last step, before contacts changed them.
    btVector3 stepLinearVelocity{0, 0, 0};
    btVector3 stepAngularVelocity{0, 0, 0};
    int layer = 0;
    PhysicsOwner owner;
};

// The collider a Bullet object stands for at a compound child index (or the object's own collider).
inline ColliderEntry* ResolveCollider(const btCollisionObject* object, int childIndex) {
    auto* owner = static_cast<const PhysicsOwner*>(object->getUserPointer());
    if (!owner) return nullptr;
    if (owner->collider) return owner->collider;
    if (owner->body) {
        auto& children = owner->body->children;
        if (childIndex >= 0 && childIndex < static_cast<int>(children.size()))
            return children[static_cast<std::size_t>(childIndex)];
        if (children.size() == 1) return children.front();
    }
    return nullptr;
}

}  // namespace Quornix::Engine
