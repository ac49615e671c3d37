/*
 * Answers ray casts, sphere casts and overlap tests against the Bullet world. The public queries
 * turn away input that can find nothing, bring transforms up to date when `autoSyncTransforms` is
 * set, and then run a callback object. Rays and sweeps go through Bullet's own tests with
 * RayCallback and SweepCallback, while overlaps use ProbeTest, which walks the broad phase and
 * tests shapes itself. Queries for many results work in lists held by `impl`, so their contents
 * last only until the next such query, and two of these cannot run on one world at once.
 */
#include "platform/engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <utility>
#include <vector>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/physics/PhysicsWorldImpl.h"

namespace Quornix::Engine {

namespace {
// The broad-phase filter every query shares: colliders by mask and trigger rule, bodies that hold one the
// query takes (a hit on any other collider would be dropped anyway).
bool QueryNeeds(const PhysicsWorldImpl& impl, btBroadphaseProxy* proxy, LayerMask mask, bool hitTriggers) {
    auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
    auto* owner = static_cast<PhysicsOwner*>(obj->getUserPointer());
    // An object without an owner record belongs to no collider and is never hit.
    if (!owner) return false;
    if (owner->collider) return impl.Accept(*owner->collider, mask, hitTriggers);
    // For a body this only says that some child may count, so the callbacks check the child
    // actually hit once more. A body without children is turned away, as any_of is false for an
    // empty range.
    return std::any_of(owner->body->children.begin(), owner->body->children.end(),
                       [&](const ColliderEntry* e) { return impl.Accept(*e, mask, hitTriggers); });
}

// Works in two ways: with a list it gathers one hit for each collider along the whole ray, and
// without one it keeps the nearest hit and shortens the ray as it goes. The pointers are borrowed
// and must outlive the cast.
struct RayCallback final : btCollisionWorld::RayResultCallback {
    using Hit = PhysicsWorldImpl::RayFound;
    const PhysicsWorldImpl* impl;
    LayerMask mask;
    bool hitTriggers;
    Vector3 origin;
    // Every collider hit, when all are asked for (the world's kept list).
    std::vector<Hit>* hits;
    // The nearest hit otherwise, kept without a list so a ray cast allocates nothing.
    Hit closest{};
    bool found = false;

    RayCallback(const PhysicsWorldImpl* i, LayerMask m, bool t, Vector3 o, std::vector<Hit>* all)
        : impl(i), mask(m), hitTriggers(t), origin(o), hits(all) {
        // The list is kept between queries, so hits of the last ray must go first.
        if (hits) hits->clear();
    }

    // Stands in for Bullet's test of collision groups and masks, which is not consulted here.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return QueryNeeds(*impl, proxy, mask, hitTriggers);
    }

    // The returned fraction tells Bullet how much of the ray is still of interest. Returning
    // `m_closestHitFraction` unchanged drops a hit without shortening the ray.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        auto* owner = static_cast<const PhysicsOwner*>(r.m_collisionObject->getUserPointer());
        int child = -1, triangle = -1;
        // Bullet uses one field for two meanings: on a body's compound it is read as the child's
        // index, otherwise as the mesh triangle. A hit on a body's child thus leaves `triangle` at
        // -1, and FillMeshHit adds nothing to it.
        if (r.m_localShapeInfo)
            (owner && owner->body ? child : triangle) = r.m_localShapeInfo->m_triangleIndex;
        ColliderEntry* e = ResolveCollider(r.m_collisionObject, child);
        // A ray that starts inside a collider does not report that collider, but goes on to those
        // behind it.
        if (!e || !impl->Accept(*e, mask, hitTriggers) || e->collider->ContainsPoint(origin))
            return m_closestHitFraction;
        // A local normal needs only the object's rotation, not its position.
        Vector3 n = FromBt(normalInWorldSpace
                               ? r.m_hitNormalLocal
                               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal);
        Hit hit{e, r.m_hitFraction, Vec::Normalized(n), triangle};
        if (hits) {
            // One collider can be hit several times, as by several triangles of a mesh. Hits at
            // 0.6, 0.3 and 0.8 leave a single entry at 0.3.
            auto it = std::find_if(hits->begin(), hits->end(), [&](const Hit& h) { return h.entry == e; });
            if (it == hits->end())
                hits->push_back(hit);
            else if (hit.fraction < it->fraction)
                *it = hit;
            // The limit is never lowered in this mode, so colliders behind this one are still
            // found.
            return m_closestHitFraction;
        }
        // Until something is found, a hit equal to the limit is taken too; otherwise one at the
        // very end of the ray, at fraction 1, would be lost.
        if (r.m_hitFraction >= m_closestHitFraction && found) return m_closestHitFraction;
        closest = hit;
        found = true;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        return r.m_hitFraction;
    }
};

// Keeps the nearest hit of a swept shape. Unlike the ray callback it has no list to fill and
// records the contact point, which cannot be worked out from the path of the shape's centre.
struct SweepCallback final : btCollisionWorld::ConvexResultCallback {
    const PhysicsWorldImpl* impl;
    LayerMask mask;
    bool hitTriggers;
    Vector3 origin;
    ColliderEntry* entry = nullptr;
    Vector3 point{0}, normal{0};
    float fraction = 1;

    SweepCallback(const PhysicsWorldImpl* i, LayerMask m, bool t, Vector3 o)
        : impl(i), mask(m), hitTriggers(t), origin(o) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return QueryNeeds(*impl, proxy, mask, hitTriggers);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        auto* owner = static_cast<const PhysicsOwner*>(r.m_hitCollisionObject->getUserPointer());
        int child = -1;
        // Outside a body's compound the index may be a triangle, so it is used as a child only
        // when the owner is a body.
        if (r.m_localShapeInfo && owner && owner->body) child = r.m_localShapeInfo->m_triangleIndex;
        ColliderEntry* e = ResolveCollider(r.m_hitCollisionObject, child);
        // A sweep that starts touching a collider does not report it.
        if (!e || !impl->Accept(*e, mask, hitTriggers) || r.m_hitFraction <= 1e-6f ||
            e->collider->ContainsPoint(origin))
            return m_closestHitFraction;
        // As with rays, the first hit is taken whatever its fraction, and later ones only if
        // strictly nearer.
        if (entry && r.m_hitFraction >= fraction) return m_closestHitFraction;
        entry = e;
        fraction = r.m_hitFraction;
        // For a convex sweep Bullet gives this point in world space in spite of the field's name,
        // so only the normal may need turning.
        point = FromBt(r.m_hitPointLocal);
        normal = Vec::Normalized(
            FromBt(normalInWorldSpace
                       ? r.m_hitNormalLocal
                       : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal));
        // Lowering the limit lets Bullet skip whatever lies beyond this hit.
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }
};

// Bullet's answer for one pair of shapes, kept to whether any of its points touches.
struct TouchResult final : btManifoldResult {
    bool touching = false;
    using btManifoldResult::btManifoldResult;
    // Takes the place of the base method, which would store the point in a manifold. `depth` is a
    // signed distance: -0.01 is an overlap and 0 is just touching, and both count, while 0.02 does
    // not.
    void addContactPoint(const btVector3&, const btVector3&, btScalar depth) override {
        if (depth <= 0) touching = true;
    }
};

// Whether the shapes of `first` and `second` touch, by the algorithm Bullet's dispatcher takes for them;
// `result0` and `result1` are the pair as the result sees it.
bool Touch(PhysicsWorldImpl& impl, const btCollisionObjectWrapper* first,
           const btCollisionObjectWrapper* second, const btCollisionObjectWrapper* result0,
           const btCollisionObjectWrapper* result1, ebtDispatcherQueryType type) {
    // No manifold is handed in, since the answer is needed only once. The order of the two shapes
    // matters, because Bullet picks the algorithm by their types.
    btCollisionAlgorithm* algorithm = impl.dispatcher.findAlgorithm(first, second, nullptr, type);
    if (!algorithm) return false;
    TouchResult result(result0, result1);
    algorithm->processCollision(first, second, impl.world.getDispatchInfo(), &result);
    // The algorithm was built in memory from the dispatcher, so it is destroyed by hand and its
    // memory then handed back; a plain delete would not fit.
    algorithm->~btCollisionAlgorithm();
    impl.dispatcher.freeCollisionAlgorithm(algorithm);
    return result.touching;
}

// The colliders a probe shape touches that the query takes: what Bullet's contact test finds, but with a
// body's colliders tested one by one, as its compound algorithm tests them. A body the query takes none of
// costs nothing, and no compound algorithm (with child lists of its own) is built for a single query.
struct ProbeTest final : btBroadphaseAabbCallback, btDbvt::ICollide {
    PhysicsWorldImpl& impl;
    LayerMask mask;
    bool hitTriggers;
    btCollisionObject& probe;
    // The wrapper and the box below are taken from the probe in the constructor, so its shape and
    // transform must be set before that and stay unchanged until Run returns.
    btCollisionObjectWrapper probeWrap;
    btVector3 probeMin, probeMax;
    // What is found, when a list is asked for; otherwise the test ends at the first.
    std::vector<ColliderEntry*>* found;
    bool any = false;
    // The body whose colliders are being tested.
    const PhysicsBody* body = nullptr;
    const btCollisionObjectWrapper* bodyWrap = nullptr;

    ProbeTest(PhysicsWorldImpl& i, LayerMask m, bool t, btCollisionObject& p, std::vector<ColliderEntry*>* f)
        : impl(i),
          mask(m),
          hitTriggers(t),
          probe(p),
          probeWrap(nullptr, p.getCollisionShape(), &p, p.getWorldTransform(), -1, -1),
          found(f) {
        probe.getCollisionShape()->getAabb(probe.getWorldTransform(), probeMin, probeMax);
    }

    void Run() { impl.broadphase.aabbTest(probeMin, probeMax, *this); }

    // With a list to fill the test is never done early; without one the first touch settles the
    // answer.
    bool Done() const { return any && !found; }
    void Found(ColliderEntry* e) {
        any = true;
        if (found) found->push_back(e);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        auto* owner = static_cast<const PhysicsOwner*>(object->getUserPointer());
        // The walk is not ended by the return value, which is true on every path. After the first
        // touch of a check without a list, the remaining objects simply drop out here.
        if (Done() || object == &probe || !owner) return true;
        btCollisionObjectWrapper objectWrap(nullptr, object->getCollisionShape(), object,
                                            object->getWorldTransform(), -1, -1);
        if (owner->collider) {
            // The mask and trigger rule come first because they are far cheaper than a shape test.
            // Closest-point algorithms are the kind Bullet's own contact test asks for.
            if (impl.Accept(*owner->collider, mask, hitTriggers) &&
                Touch(impl, &probeWrap, &objectWrap, &probeWrap, &objectWrap, BT_CLOSEST_POINT_ALGORITHMS))
                Found(owner->collider);
            return true;
        }
        const auto& children = owner->body->children;
        if (std::none_of(children.begin(), children.end(),
                         [&](const ColliderEntry* e) { return impl.Accept(*e, mask, hitTriggers); }))
            return true;
        body = owner->body;
        bodyWrap = &objectWrap;
        // The children the compound's own tree offers for the probe's box in the body's space.
        auto* compound = static_cast<const btCompoundShape*>(object->getCollisionShape());
        if (const btDbvt* tree = compound->getDynamicAabbTree()) {
            btVector3 min, max;
            // Moves the probe into the body's space, where the tree's boxes are. With an unrotated
            // body at x = 10 and the probe at x = 12, the box is taken around x = 2.
            probe.getCollisionShape()->getAabb(
                object->getWorldTransform().inverse() * probe.getWorldTransform(), min, max);
            // Calls Process for each leaf whose box meets the probe's. The tree is optional in a
            // compound, so the other branch offers every child.
            tree->collideTV(tree->m_root, btDbvtVolume::FromMM(min, max), *this);
        } else {
            for (int i = 0; i < compound->getNumChildShapes(); ++i) Child(i);
        }
        // `bodyWrap` points at a local of this call, so neither pointer may be left set after it.
        body = nullptr;
        bodyWrap = nullptr;
        return true;
    }

    // A compound stores the child's index as the data of its tree leaf.
    void Process(const btDbvtNode* leaf) override { Child(leaf->dataAsInt); }

    void Child(int index) {
        const auto& children = body->children;
        // The same index picks the collider here and the child shape below, so `children` and the
        // compound must be in the same order.
        if (Done() || index < 0 || index >= static_cast<int>(children.size())) return;
        ColliderEntry* e = children[static_cast<std::size_t>(index)];
        // Checked for each child, as the test in `process` shows only that at least one child is
        // accepted.
        if (!impl.Accept(*e, mask, hitTriggers)) return;
        auto* compound = static_cast<const btCompoundShape*>(bodyWrap->getCollisionShape());
        const btCollisionShape* shape = compound->getChildShape(index);
        const btTransform pose = bodyWrap->getWorldTransform() * compound->getChildTransform(index);
        btVector3 min, max;
        shape->getAabb(pose, min, max);
        // Compares the boxes again in world space. This is the first box test for a child reached
        // without a tree, and for the others it can still rule out a pair whose boxes met only in
        // the body's space.
        if (!TestAabbAgainstAabb2(min, max, probeMin, probeMax)) return;
        btCollisionObjectWrapper childWrap(bodyWrap, shape, bodyWrap->getCollisionObject(), pose, -1, index);
        // The child goes first to the algorithm, as in Bullet's compound test, while the result
        // still sees the probe as its first side.
        if (Touch(impl, &childWrap, &probeWrap, &probeWrap, &childWrap, BT_CONTACT_POINT_ALGORITHMS))
            Found(e);
    }
};

// Texture coordinates and barycentric weights of a ray hit on a mesh triangle.
void FillMeshHit(RaycastHit& hit, const ColliderEntry& e, int triangle) {
    // Returning early leaves the mesh fields of `hit` as they were, so callers pass in a freshly
    // made hit.
    if (e.collider->GetKind() != Collider::Kind::Mesh || triangle < 0) return;
    const auto& mesh = static_cast<MeshCollider*>(e.collider)->Mesh();
    if (!mesh || triangle >= mesh->TriangleCount()) return;
    Transform* t = e.collider->transform();
    std::array<int, 3> idx{};
    std::array<Vector3, 3> v{};
    for (int k = 0; k < 3; ++k) {
        idx[static_cast<std::size_t>(k)] = mesh->triangles[static_cast<std::size_t>(triangle * 3 + k)];
        // Brings the corner into world space by scale, then rotation, then position, because
        // `hit.point` is in world space too.
        v[static_cast<std::size_t>(k)] =
            t->Position() +
            t->Rotation() * (mesh->vertices[static_cast<std::size_t>(idx[static_cast<std::size_t>(k)])] *
                             t->LossyScale());
    }
    // Solves ep = b1 * e0 + b2 * e1 through dot products. For corners (0, 0, 0), (2, 0, 0), (0, 2,
    // 0) and the point (0.5, 1, 0), d00 = d11 = 4, d01 = 0, d20 = 1 and d21 = 2, so denom is 16,
    // b1 is 0.25, b2 is 0.5 and the first corner's weight is 0.25.
    Vector3 e0 = v[1] - v[0], e1 = v[2] - v[0], ep = hit.point - v[0];
    float d00 = glm::dot(e0, e0), d01 = glm::dot(e0, e1), d11 = glm::dot(e1, e1);
    float d20 = glm::dot(ep, e0), d21 = glm::dot(ep, e1);
    float denom = d00 * d11 - d01 * d01;
    // A triangle with almost no area would divide by nearly zero. Right-angled legs of 0.0005 give
    // about 6e-14 and stop here, before the triangle index is set.
    if (std::fabs(denom) < 1e-12f) return;
    float b1 = (d11 * d20 - d01 * d21) / denom;
    float b2 = (d00 * d21 - d01 * d20) / denom;
    Vector3 bary(1 - b1 - b2, b1, b2);
    hit.barycentricCoordinate = bary;
    hit.triangleIndex = triangle;
    auto interpolate = [&](const std::vector<Vector2>& uv) {
        // A mesh may lack a set of coordinates. The size check gives zero in that case and keeps
        // the indices below within the list.
        if (uv.size() != mesh->vertices.size()) return Vector2(0);
        return uv[static_cast<std::size_t>(idx[0])] * bary.x + uv[static_cast<std::size_t>(idx[1])] * bary.y +
               uv[static_cast<std::size_t>(idx[2])] * bary.z;
    };
    hit.textureCoord = interpolate(mesh->uv);
    hit.textureCoord2 = interpolate(mesh->uv2);
}

// NaN is replaced first because std::clamp would let it through. Negative distances become 0,
// which callers treat as nothing to cast, and infinity becomes the maximum.
float ClampDistance(float d) {
    return std::clamp(std::isnan(d) ? 0.0f : d, 0.0f, Physics::MaxQueryDistance);
}

bool HitTriggers(const PhysicsWorld& w, QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::UseGlobal ? w.queriesHitTriggers
                                                   : q == QueryTriggerInteraction::Collide;
}

// Sorts `found` into `sorted` by distance from `centre` (then by instance id), keeping at most `limit`.
void SortByDistance(const std::vector<ColliderEntry*>& found, const Vector3& centre, std::size_t limit,
                    std::vector<std::pair<float, Collider*>>& sorted) {
    sorted.clear();
    // Squared distances sort in the same order as distances and need no square root. They are
    // measured to the collider's centre, not to its nearest surface.
    for (auto* e : found)
        sorted.emplace_back(Vec::SqrMagnitude(e->collider->WorldCenter() - centre), e->collider);
    // The id settles equal distances, so the order does not depend on how the broad phase was
    // walked.
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second->InstanceId() < b.second->InstanceId();
    });
    // Cutting comes after sorting so that the nearest survive: squared distances 9, 1 and 4 with a
    // limit of 2 leave 1 and 4.
    if (sorted.size() > limit) sorted.resize(limit);
}

std::vector<Collider*> Colliders(const std::vector<std::pair<float, Collider*>>& sorted) {
    std::vector<Collider*> out;
    out.reserve(sorted.size());
    for (const auto& [d, c] : sorted) out.push_back(c);
    return out;
}

// Does not check the size of `out`: callers must have passed its size as the limit to Overlap.
int Copy(const std::vector<std::pair<float, Collider*>>& sorted, std::span<Collider*> out) {
    for (std::size_t i = 0; i < sorted.size(); ++i) out[i] = sorted[i].second;
    return static_cast<int>(sorted.size());
}

// The colliders a probe shape overlaps, nearest first, into the world's own list (kept for its room).
void Overlap(PhysicsWorld& world, PhysicsWorldImpl& impl, const btCollisionShape& shape,
             const Vector3& position, const Quaternion& rotation, LayerMask mask,
             QueryTriggerInteraction triggers, std::size_t limit) {
    if (world.autoSyncTransforms) world.SyncTransforms();
    btCollisionObject probe;
    // Bullet's setter takes a non-const pointer. The shape stays the caller's and has to outlive
    // the probe, which ends with this function.
    probe.setCollisionShape(const_cast<btCollisionShape*>(&shape));
    probe.setWorldTransform(ToBt(position, rotation));
    // ProbeTest only appends, so what the last query found must be cleared here.
    impl.overlapFound.clear();
    ProbeTest test(impl, mask, HitTriggers(world, triggers), probe, &impl.overlapFound);
    test.Run();
    SortByDistance(impl.overlapFound, position, limit, impl.overlapSorted);
}
}  // namespace

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit,
                           float maxDistance, LayerMask mask, QueryTriggerInteraction triggers) {
    Vector3 dir = Vec::Normalized(direction);
    float length = ClampDistance(maxDistance);
    // Without a direction or a length there is no segment to test, so the cast ends before paying
    // for a sync.
    if (dir == Vector3(0) || length <= 0) return false;
    if (autoSyncTransforms) SyncTransforms();
    Vector3 to = origin + dir * length;
    RayCallback cb(impl.get(), mask, HitTriggers(*this, triggers), origin, nullptr);
    impl->world.rayTest(ToBt(origin), ToBt(to), cb);
    if (!cb.found) return false;
    // A miss leaves the caller's hit untouched. On success it is reset first, because FillMeshHit
    // may return without writing and old mesh values would remain.
    if (hit) {
        const auto& h = cb.closest;
        *hit = RaycastHit{};
        hit->collider = h.entry->collider;
        // Bullet's fraction is a share of the segment: 0.25 of a length of 40 is a distance of 10.
        hit->distance = h.fraction * length;
        hit->point = origin + dir * hit->distance;
        hit->normal = h.normal;
        FillMeshHit(*hit, *h.entry, h.triangle);
    }
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction,
                                                 float maxDistance, LayerMask mask,
                                                 QueryTriggerInteraction triggers) {
    const auto& hits = CollectRayHits(origin, direction, maxDistance, mask, triggers);
    // Copied because the list belongs to the world and the next such query overwrites it.
    return {hits.begin(), hits.end()};
}

int PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, std::span<RaycastHit> out,
                             float maxDistance, LayerMask mask, QueryTriggerInteraction triggers) {
    const auto& hits = CollectRayHits(origin, direction, maxDistance, mask, triggers);
    // When `out` is too small it gets the nearest hits and the rest are dropped. The result is the
    // number written, not the number found.
    const std::size_t count = std::min(hits.size(), out.size());
    std::copy_n(hits.begin(), count, out.begin());
    return static_cast<int>(count);
}

// Returns the world's own list, nearest hit first, so the reference must be used or copied before
// the next call.
const std::vector<RaycastHit>& PhysicsWorld::CollectRayHits(const Vector3& origin, const Vector3& direction,
                                                            float maxDistance, LayerMask mask,
                                                            QueryTriggerInteraction triggers) {
    std::vector<RaycastHit>& out = impl->rayHits;
    // Cleared before the early return, so that unusable input gives an empty list and not the hits
    // of the last ray.
    out.clear();
    Vector3 dir = Vec::Normalized(direction);
    float length = ClampDistance(maxDistance);
    if (dir == Vector3(0) || length <= 0) return out;
    if (autoSyncTransforms) SyncTransforms();
    RayCallback cb(impl.get(), mask, HitTriggers(*this, triggers), origin, &impl->rayFound);
    impl->world.rayTest(ToBt(origin), ToBt(origin + dir * length), cb);
    for (const auto& h : impl->rayFound) {
        RaycastHit hit;
        hit.collider = h.entry->collider;
        hit.distance = h.fraction * length;
        hit.point = origin + dir * hit.distance;
        hit.normal = h.normal;
        FillMeshHit(hit, *h.entry, h.triangle);
        out.push_back(hit);
    }
    // Bullet reports hits in the order it walks its tree, so they are sorted here, with the id
    // deciding between equal distances.
    std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance != b.distance ? a.distance < b.distance
                                        : a.collider->InstanceId() < b.collider->InstanceId();
    });
    return out;
}

bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit* hit,
                              float maxDistance, LayerMask mask, QueryTriggerInteraction triggers) {
    Vector3 dir = Vec::Normalized(direction);
    float length = ClampDistance(maxDistance);
    // Written as a negated comparison so that a NaN radius is turned away along with zero and
    // negative ones.
    if (dir == Vector3(0) || length <= 0 || !(radius > 0)) return false;
    if (autoSyncTransforms) SyncTransforms();
    btSphereShape sphere(radius);
    SweepCallback cb(impl.get(), mask, HitTriggers(*this, triggers), origin);
    btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * length));
    impl->world.convexSweepTest(&sphere, from, to, cb, 0);
    if (!cb.entry) return false;
    if (hit) {
        *hit = RaycastHit{};
        hit->collider = cb.entry->collider;
        // This is how far the sphere's centre travels, not the distance to the contact point. A
        // sphere of radius 1 heading straight at a wall 10 away stops after about 9.
        hit->distance = cb.fraction * length;
        hit->point = cb.point;
        hit->normal = cb.normal;
    }
    return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& position, float radius, LayerMask mask,
                                                   QueryTriggerInteraction triggers, std::size_t limit) {
    // The negated comparison also catches NaN. A radius of 0 is allowed and raised to MinExtent,
    // so the query acts as a point test.
    if (!(radius >= 0) || limit == 0) return {};
    btSphereShape sphere(std::max(radius, MinExtent));
    Overlap(*this, *impl, sphere, position, Quaternion(1, 0, 0, 0), mask, triggers, limit);
    return Colliders(impl->overlapSorted);
}

int PhysicsWorld::OverlapSphere(const Vector3& position, float radius, std::span<Collider*> out,
                                LayerMask mask, QueryTriggerInteraction triggers) {
    if (!(radius >= 0) || out.empty()) return 0;
    btSphereShape sphere(std::max(radius, MinExtent));
    // The size of `out` is the limit, which is what lets Copy write without checking.
    Overlap(*this, *impl, sphere, position, Quaternion(1, 0, 0, 0), mask, triggers, out.size());
    return Copy(impl->overlapSorted, out);
}

bool PhysicsWorld::CheckSphere(const Vector3& position, float radius, LayerMask mask,
                               QueryTriggerInteraction triggers) {
    if (!(radius >= 0)) return false;
    if (autoSyncTransforms) SyncTransforms();
    btSphereShape sphere(std::max(radius, MinExtent));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(position)));
    // Passing no list makes the test settle at the first touch, so nothing is gathered or sorted.
    ProbeTest test(*impl, mask, HitTriggers(*this, triggers), probe, nullptr);
    test.Run();
    return test.any;
}

std::vector<Collider*> PhysicsWorld::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                                const Quaternion& orientation, LayerMask mask,
                                                QueryTriggerInteraction triggers, std::size_t limit) {
    if (limit == 0) return {};
    // Signs are dropped and flat sides thickened, so half extents of (-2, 0, 1) become (2, 0.0001,
    // 1).
    btBoxShape box(ToBt(glm::max(glm::abs(halfExtents), Vector3(MinExtent))));
    Overlap(*this, *impl, box, center, glm::normalize(orientation), mask, triggers, limit);
    return Colliders(impl->overlapSorted);
}

int PhysicsWorld::OverlapBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation,
                             std::span<Collider*> out, LayerMask mask, QueryTriggerInteraction triggers) {
    if (out.empty()) return 0;
    btBoxShape box(ToBt(glm::max(glm::abs(halfExtents), Vector3(MinExtent))));
    // As with the sphere version, the limit keeps the sorted list within the room of `out`.
    Overlap(*this, *impl, box, center, glm::normalize(orientation), mask, triggers, out.size());
    return Copy(impl->overlapSorted, out);
}

}  // namespace Quornix::Engine
