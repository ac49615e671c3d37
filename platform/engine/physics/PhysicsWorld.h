#pragma once
#include <memory>
#include <span>
#include <vector>

#include "platform/engine/core/LayerMask.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/physics/Physics.h"

namespace Quornix::Engine {

class Application;
class Collider;
class Rigidbody;
struct PhysicsWorldImpl;

// One application's physics world (Bullet): its colliders and bodies, the layer matrix and ignored pairs.
// Created on first use as a per-application singleton; it steps after FixedUpdate in every fixed step and
// then delivers contact and trigger calls (enter, stay, exit) to the components of both objects.
// A collider that is disabled or destroyed while touching leaves its pairs without an exit call.
class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The current application's world.
    static PhysicsWorld& Current();
    // The current application's world when it has one.
    static PhysicsWorld* Find();

    // One step of `seconds` (the frame loop uses the fixed step) with contact and trigger calls.
    void Step(float seconds);
    void SyncTransforms();

    Vector3 gravity() const;
    void SetGravity(const Vector3& value);
    bool queriesHitTriggers = true;
    bool autoSyncTransforms = true;

    void IgnoreLayerCollision(int layer1, int layer2, bool ignore);
    bool GetIgnoreLayerCollision(int layer1, int layer2) const;
    void IgnoreCollision(Collider* a, Collider* b, bool ignore);
    bool GetIgnoreCollision(const Collider* a, const Collider* b) const;

    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance,
                 LayerMask mask, QueryTriggerInteraction triggers);
    std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                       LayerMask mask, QueryTriggerInteraction triggers);
    // The same answer written into `out` (as many as it holds, nearest first), without allocating.
    int RaycastAll(const Vector3& origin, const Vector3& direction, std::span<RaycastHit> out,
                   float maxDistance, LayerMask mask, QueryTriggerInteraction triggers);
    bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit* hit,
                    float maxDistance, LayerMask mask, QueryTriggerInteraction triggers);
    std::vector<Collider*> OverlapSphere(const Vector3& position, float radius, LayerMask mask,
                                         QueryTriggerInteraction triggers, std::size_t limit);
    // The same answer written into `out` (as many as it holds, nearest first), without allocating.
    int OverlapSphere(const Vector3& position, float radius, std::span<Collider*> out, LayerMask mask,
                      QueryTriggerInteraction triggers);
    // Whether anything overlaps the sphere: OverlapSphere's answer without the list.
    bool CheckSphere(const Vector3& position, float radius, LayerMask mask, QueryTriggerInteraction triggers);
    std::vector<Collider*> OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                      const Quaternion& orientation, LayerMask mask,
                                      QueryTriggerInteraction triggers, std::size_t limit);
    int OverlapBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation,
                   std::span<Collider*> out, LayerMask mask, QueryTriggerInteraction triggers);

    int ColliderCount() const;
    int BodyCount() const;

    // Component registration.
    void AddCollider(Collider* collider);
    void RemoveCollider(Collider* collider);
    void RebuildCollider(Collider* collider);
    void AddBody(Rigidbody* body);
    void RemoveBody(Rigidbody* body);
    void RebuildBody(Rigidbody* body);
    PhysicsWorldImpl& Impl() { return *impl; }

private:
    // Every hit of the ray, nearest first (ties by collider id), in the world's kept list.
    const std::vector<RaycastHit>& CollectRayHits(const Vector3& origin, const Vector3& direction,
                                                  float maxDistance, LayerMask mask,
                                                  QueryTriggerInteraction triggers);

    std::unique_ptr<PhysicsWorldImpl> impl;
    Application* app = nullptr;
    int hookId = 0;
};

}  // namespace Quornix::Engine
