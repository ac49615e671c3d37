#pragma once
#include <span>
#include <vector>

#include "platform/engine/core/LayerMask.h"
#include "platform/engine/core/Math.h"

namespace Quornix::Engine {

class Collider;
class Rigidbody;
class Transform;

enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point{0};
    Vector3 normal{0};
    float distance = 0;
    // Texture coordinates at the hit on a mesh collider with them; zero otherwise.
    Vector2 textureCoord{0};
    Vector2 textureCoord2{0};
    Vector3 barycentricCoordinate{0};
    int triangleIndex = -1;
    Rigidbody* rigidbody() const;
    Transform* transform() const;
};

// Queries and settings of the current application's physics world.
//
// Queries take a layer mask (colliders whose object's layer is outside it are not seen) and a maximum
// length (clamped to MaxQueryDistance). Triggers are seen unless `QueriesHitTriggers` is turned off or the
// query says Ignore. A ray or sweep that starts inside a collider does not report that collider. Before
// each query the world picks up transforms moved since the last step (AutoSyncTransforms, on by default).
struct Physics {
    static constexpr float Infinity = 3.4028235e38f;
    static constexpr float MaxQueryDistance = 100000.0f;
    // Every layer but "Ignore Raycast".
    static constexpr LayerMask DefaultRaycastLayers = LayerMask(~(1u << 2));
    static constexpr LayerMask AllLayers = LayerMask::Everything();

    static Vector3 Gravity();
    static void SetGravity(const Vector3& value);
    static bool QueriesHitTriggers();
    static void SetQueriesHitTriggers(bool value);
    static bool AutoSyncTransforms();
    static void SetAutoSyncTransforms(bool value);
    static void SyncTransforms();

    // The layer collision matrix: ignored layer pairs neither collide nor report triggers.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    // Pairwise ignore. On a body with several colliders the pair is ignored for the whole body's contacts.
    static void IgnoreCollision(Collider* a, Collider* b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider* a, const Collider* b);

    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Infinity,
                        LayerMask mask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = Infinity, LayerMask mask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every hit, nearest first (ties by collider id); one hit per collider.
    static std::vector<RaycastHit> RaycastAll(
        const Vector3& origin, const Vector3& direction, float maxDistance = Infinity,
        LayerMask mask = DefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Fills at most results.size() slots with RaycastAll's answer, nearest first, and returns how many.
    static int RaycastNonAlloc(const Vector3& origin, const Vector3& direction, std::span<RaycastHit> results,
                               float maxDistance = Infinity, LayerMask mask = DefaultRaycastLayers,
                               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Linecast(const Vector3& start, const Vector3& end, LayerMask mask = DefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit,
                         LayerMask mask = DefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // A sphere swept along the ray; colliders it overlaps at its start are not reported.
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                           float maxDistance = Infinity, LayerMask mask = DefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Overlaps list each collider once, nearest centre first (ties by collider id).
    static std::vector<Collider*> OverlapSphere(
        const Vector3& position, float radius, LayerMask mask = AllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Fills at most results.size() slots, nearest first, and returns how many were filled.
    static int OverlapSphereNonAlloc(const Vector3& position, float radius, std::span<Collider*> results,
                                     LayerMask mask = AllLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*> OverlapBox(
        const Vector3& center, const Vector3& halfExtents,
        const Quaternion& orientation = Quaternion(1, 0, 0, 0), LayerMask mask = AllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static int OverlapBoxNonAlloc(const Vector3& center, const Vector3& halfExtents,
                                  std::span<Collider*> results,
                                  const Quaternion& orientation = Quaternion(1, 0, 0, 0),
                                  LayerMask mask = AllLayers,
                                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool CheckSphere(const Vector3& position, float radius, LayerMask mask = AllLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
};

}  // namespace Quornix::Engine
