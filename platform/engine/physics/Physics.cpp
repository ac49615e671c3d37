/*
 * Static front of the physics world: each call fetches the current world and forwards to it, so no
 * state is kept here and settings belong to that world. Calls that return a list and their
 * NonAlloc forms reach the same world methods, the latter writing into the caller's span. Line
 * casts are turned into ray casts limited to the distance between their end points.
 */
#include "platform/engine/physics/Physics.h"

#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/PhysicsWorld.h"

namespace Quornix::Engine {

namespace {
// Looked up on every call and not kept, so a call goes to whichever world is current at that
// moment.
PhysicsWorld& World() {
    return PhysicsWorld::Current();
}
}  // namespace

// Looked up when asked, not recorded by the query: a collider that has since left the world gives
// null. The hit holds a plain pointer, so the collider must still exist.
Rigidbody* RaycastHit::rigidbody() const {
    return collider ? collider->AttachedRigidbody() : nullptr;
}
// The transform of the collider's own object, which may be a child of the object that carries the
// rigid body.
Transform* RaycastHit::transform() const {
    return collider ? collider->transform() : nullptr;
}

Vector3 Physics::Gravity() {
    return World().gravity();
}
void Physics::SetGravity(const Vector3& value) {
    World().SetGravity(value);
}
bool Physics::QueriesHitTriggers() {
    return World().queriesHitTriggers;
}
void Physics::SetQueriesHitTriggers(bool value) {
    World().queriesHitTriggers = value;
}
bool Physics::AutoSyncTransforms() {
    return World().autoSyncTransforms;
}
// With this off, call SyncTransforms after moving objects and before querying, or queries may see
// their old poses.
void Physics::SetAutoSyncTransforms(bool value) {
    World().autoSyncTransforms = value;
}
void Physics::SyncTransforms() {
    World().SyncTransforms();
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    World().IgnoreLayerCollision(layer1, layer2, ignore);
}
bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    return World().GetIgnoreLayerCollision(layer1, layer2);
}
void Physics::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
    World().IgnoreCollision(a, b, ignore);
}
bool Physics::GetIgnoreCollision(const Collider* a, const Collider* b) {
    return World().GetIgnoreCollision(a, b);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, LayerMask mask,
                      QueryTriggerInteraction triggers) {
    // The null hit asks for a yes or no answer only; the overload below passes the caller's hit to
    // be filled.
    return World().Raycast(origin, direction, nullptr, maxDistance, mask, triggers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      LayerMask mask, QueryTriggerInteraction triggers) {
    return World().Raycast(origin, direction, &hit, maxDistance, mask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, LayerMask mask,
                                            QueryTriggerInteraction triggers) {
    return World().RaycastAll(origin, direction, maxDistance, mask, triggers);
}

int Physics::RaycastNonAlloc(const Vector3& origin, const Vector3& direction, std::span<RaycastHit> results,
                             float maxDistance, LayerMask mask, QueryTriggerInteraction triggers) {
    return World().RaycastAll(origin, direction, results, maxDistance, mask, triggers);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, LayerMask mask,
                       QueryTriggerInteraction triggers) {
    // The direction is not normalised, and the segment's length goes in separately as the limit:
    // from (0, 0, 0) to (0, 3, 4) the direction is (0, 3, 4) and the limit 5. World().Raycast must
    // therefore not take the direction's length as 1.
    return World().Raycast(start, end - start, nullptr, Vec::Distance(start, end), mask, triggers);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit, LayerMask mask,
                       QueryTriggerInteraction triggers) {
    return World().Raycast(start, end - start, &hit, Vec::Distance(start, end), mask, triggers);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, LayerMask mask, QueryTriggerInteraction triggers) {
    return World().SphereCast(origin, radius, direction, &hit, maxDistance, mask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& position, float radius, LayerMask mask,
                                              QueryTriggerInteraction triggers) {
    // SIZE_MAX as the limit means the list is not cut short.
    return World().OverlapSphere(position, radius, mask, triggers, SIZE_MAX);
}

int Physics::OverlapSphereNonAlloc(const Vector3& position, float radius, std::span<Collider*> results,
                                   LayerMask mask, QueryTriggerInteraction triggers) {
    // A result equal to results.size() can mean that more colliders were found than fit.
    // OverlapBuffer relies on this: with 40 overlaps, 32 slots come back full, so it doubles them
    // to 64 and gets 40.
    return World().OverlapSphere(position, radius, results, mask, triggers);
}

std::vector<Collider*> Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                           const Quaternion& orientation, LayerMask mask,
                                           QueryTriggerInteraction triggers) {
    return World().OverlapBox(center, halfExtents, orientation, mask, triggers, SIZE_MAX);
}

int Physics::OverlapBoxNonAlloc(const Vector3& center, const Vector3& halfExtents,
                                std::span<Collider*> results, const Quaternion& orientation, LayerMask mask,
                                QueryTriggerInteraction triggers) {
    // The orientation comes before the results here but after them in this method's own
    // parameters, where it has a default value.
    return World().OverlapBox(center, halfExtents, orientation, results, mask, triggers);
}

// The default mask takes in all layers, so an object on layer 2 counts here, although ray and
// sphere casts leave that layer out by default.
bool Physics::CheckSphere(const Vector3& position, float radius, LayerMask mask,
                          QueryTriggerInteraction triggers) {
    return World().CheckSphere(position, radius, mask, triggers);
}

}  // namespace Quornix::Engine
