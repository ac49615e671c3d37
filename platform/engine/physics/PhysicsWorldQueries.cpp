#include "platform/engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/physics/PhysicsWorldImpl.h"

namespace Quornix::Engine {

namespace {
// The broad-phase filter every query shares: colliders by mask and trigger rule, bodies that hold any.
bool QueryNeeds(const PhysicsWorldImpl& impl, btBroadphaseProxy* proxy, LayerMask mask, bool hitTriggers) {
    auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
    auto* owner = static_cast<PhysicsOwner*>(obj->getUserPointer());
    if (!owner) return false;
    if (owner->collider) return impl.Accept(*owner->collider, mask, hitTriggers);
    return !owner->body->children.empty();
}

struct RayCallback final : btCollisionWorld::RayResultCallback {
    struct Hit {
        ColliderEntry* entry;
        float fraction;
        Vector3 normal;
        int triangle;
    };
    const PhysicsWorldImpl* impl;
    LayerMask mask;
    bool hitTriggers;
    Vector3 origin;
    bool all;
    std::vector<Hit> hits;  // every collider hit, when all are asked for
    // The nearest hit otherwise, kept without a list so a ray cast allocates nothing.
    Hit closest{};
    bool found = false;

    RayCallback(const PhysicsWorldImpl* i, LayerMask m, bool t, Vector3 o, bool a)
        : impl(i), mask(m), hitTriggers(t), origin(o), all(a) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return QueryNeeds(*impl, proxy, mask, hitTriggers);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        auto* owner = static_cast<const PhysicsOwner*>(r.m_collisionObject->getUserPointer());
        int child = -1, triangle = -1;
        if (r.m_localShapeInfo)
            (owner && owner->body ? child : triangle) = r.m_localShapeInfo->m_triangleIndex;
        ColliderEntry* e = ResolveCollider(r.m_collisionObject, child);
        if (!e || !impl->Accept(*e, mask, hitTriggers) || e->collider->ContainsPoint(origin))
            return m_closestHitFraction;
        Vector3 n = FromBt(normalInWorldSpace
                               ? r.m_hitNormalLocal
                               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal);
        Hit hit{e, r.m_hitFraction, Vec::Normalized(n), triangle};
        if (all) {
            auto it = std::find_if(hits.begin(), hits.end(), [&](const Hit& h) { return h.entry == e; });
            if (it == hits.end())
                hits.push_back(hit);
            else if (hit.fraction < it->fraction)
                *it = hit;
            return m_closestHitFraction;
        }
        if (r.m_hitFraction >= m_closestHitFraction && found) return m_closestHitFraction;
        closest = hit;
        found = true;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        return r.m_hitFraction;
    }
};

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
        if (r.m_localShapeInfo && owner && owner->body) child = r.m_localShapeInfo->m_triangleIndex;
        ColliderEntry* e = ResolveCollider(r.m_hitCollisionObject, child);
        // A sweep that starts touching a collider does not report it.
        if (!e || !impl->Accept(*e, mask, hitTriggers) || r.m_hitFraction <= 1e-6f ||
            e->collider->ContainsPoint(origin))
            return m_closestHitFraction;
        if (entry && r.m_hitFraction >= fraction) return m_closestHitFraction;
        entry = e;
        fraction = r.m_hitFraction;
        point = FromBt(r.m_hitPointLocal);
        normal = Vec::Normalized(
            FromBt(normalInWorldSpace
                       ? r.m_hitNormalLocal
                       : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal));
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }
};

struct OverlapCallback final : btCollisionWorld::ContactResultCallback {
    const PhysicsWorldImpl* impl;
    LayerMask mask;
    bool hitTriggers;
    const btCollisionObject* probe;
    std::vector<ColliderEntry*> found;
    // Only whether anything is found: nothing is listed.
    bool anyOnly = false;
    bool any = false;

    OverlapCallback(const PhysicsWorldImpl* i, LayerMask m, bool t, const btCollisionObject* p)
        : impl(i), mask(m), hitTriggers(t), probe(p) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return QueryNeeds(*impl, proxy, mask, hitTriggers);
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (cp.getDistance() > 0) return 0;
        bool probeFirst = w0->getCollisionObject() == probe;
        const btCollisionObject* other = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        int index = probeFirst ? index1 : index0;
        auto* owner = static_cast<const PhysicsOwner*>(other->getUserPointer());
        ColliderEntry* e = ResolveCollider(other, owner && owner->body ? index : -1);
        if (!e || !impl->Accept(*e, mask, hitTriggers)) return 0;
        any = true;
        if (!anyOnly && std::find(found.begin(), found.end(), e) == found.end()) found.push_back(e);
        return 0;
    }
};

// Texture coordinates and barycentric weights of a ray hit on a mesh triangle.
void FillMeshHit(RaycastHit& hit, const ColliderEntry& e, int triangle) {
    if (e.collider->GetKind() != Collider::Kind::Mesh || triangle < 0) return;
    const auto& mesh = static_cast<MeshCollider*>(e.collider)->Mesh();
    if (!mesh || triangle >= mesh->TriangleCount()) return;
    Transform* t = e.collider->transform();
    std::array<int, 3> idx{};
    std::array<Vector3, 3> v{};
    for (int k = 0; k < 3; ++k) {
        idx[static_cast<std::size_t>(k)] = mesh->triangles[static_cast<std::size_t>(triangle * 3 + k)];
        v[static_cast<std::size_t>(k)] =
            t->Position() +
            t->Rotation() * (mesh->vertices[static_cast<std::size_t>(idx[static_cast<std::size_t>(k)])] *
                             t->LossyScale());
    }
    Vector3 e0 = v[1] - v[0], e1 = v[2] - v[0], ep = hit.point - v[0];
    float d00 = glm::dot(e0, e0), d01 = glm::dot(e0, e1), d11 = glm::dot(e1, e1);
    float d20 = glm::dot(ep, e0), d21 = glm::dot(ep, e1);
    float denom = d00 * d11 - d01 * d01;
    if (std::fabs(denom) < 1e-12f) return;
    float b1 = (d11 * d20 - d01 * d21) / denom;
    float b2 = (d00 * d21 - d01 * d20) / denom;
    Vector3 bary(1 - b1 - b2, b1, b2);
    hit.barycentricCoordinate = bary;
    hit.triangleIndex = triangle;
    auto interpolate = [&](const std::vector<Vector2>& uv) {
        if (uv.size() != mesh->vertices.size()) return Vector2(0);
        return uv[static_cast<std::size_t>(idx[0])] * bary.x + uv[static_cast<std::size_t>(idx[1])] * bary.y +
               uv[static_cast<std::size_t>(idx[2])] * bary.z;
    };
    hit.textureCoord = interpolate(mesh->uv);
    hit.textureCoord2 = interpolate(mesh->uv2);
}

float ClampDistance(float d) {
    return std::clamp(std::isnan(d) ? 0.0f : d, 0.0f, Physics::MaxQueryDistance);
}

bool HitTriggers(const PhysicsWorld& w, QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::UseGlobal ? w.queriesHitTriggers
                                                   : q == QueryTriggerInteraction::Collide;
}

std::vector<Collider*> SortByDistance(std::vector<ColliderEntry*>& found, const Vector3& centre,
                                      std::size_t limit) {
    std::vector<std::pair<float, Collider*>> sorted;
    sorted.reserve(found.size());
    for (auto* e : found)
        sorted.emplace_back(Vec::SqrMagnitude(e->collider->WorldCenter() - centre), e->collider);
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second->InstanceId() < b.second->InstanceId();
    });
    std::vector<Collider*> out;
    out.reserve(std::min(limit, sorted.size()));
    for (auto& [d, c] : sorted) {
        if (out.size() >= limit) break;
        out.push_back(c);
    }
    return out;
}
}  // namespace

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit,
                           float maxDistance, LayerMask mask, QueryTriggerInteraction triggers) {
    Vector3 dir = Vec::Normalized(direction);
    float length = ClampDistance(maxDistance);
    if (dir == Vector3(0) || length <= 0) return false;
    if (autoSyncTransforms) SyncTransforms();
    Vector3 to = origin + dir * length;
    RayCallback cb(impl.get(), mask, HitTriggers(*this, triggers), origin, false);
    impl->world.rayTest(ToBt(origin), ToBt(to), cb);
    if (!cb.found) return false;
    if (hit) {
        const auto& h = cb.closest;
        *hit = RaycastHit{};
        hit->collider = h.entry->collider;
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
    std::vector<RaycastHit> out;
    Vector3 dir = Vec::Normalized(direction);
    float length = ClampDistance(maxDistance);
    if (dir == Vector3(0) || length <= 0) return out;
    if (autoSyncTransforms) SyncTransforms();
    RayCallback cb(impl.get(), mask, HitTriggers(*this, triggers), origin, true);
    impl->world.rayTest(ToBt(origin), ToBt(origin + dir * length), cb);
    for (const auto& h : cb.hits) {
        RaycastHit hit;
        hit.collider = h.entry->collider;
        hit.distance = h.fraction * length;
        hit.point = origin + dir * hit.distance;
        hit.normal = h.normal;
        FillMeshHit(hit, *h.entry, h.triangle);
        out.push_back(hit);
    }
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
        hit->distance = cb.fraction * length;
        hit->point = cb.point;
        hit->normal = cb.normal;
    }
    return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& position, float radius, LayerMask mask,
                                                   QueryTriggerInteraction triggers, std::size_t limit) {
    if (!(radius >= 0) || limit == 0) return {};
    if (autoSyncTransforms) SyncTransforms();
    btSphereShape sphere(std::max(radius, MinExtent));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(position)));
    OverlapCallback cb(impl.get(), mask, HitTriggers(*this, triggers), &probe);
    impl->world.contactTest(&probe, cb);
    return SortByDistance(cb.found, position, limit);
}

bool PhysicsWorld::CheckSphere(const Vector3& position, float radius, LayerMask mask,
                               QueryTriggerInteraction triggers) {
    if (!(radius >= 0)) return false;
    if (autoSyncTransforms) SyncTransforms();
    btSphereShape sphere(std::max(radius, MinExtent));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(position)));
    OverlapCallback cb(impl.get(), mask, HitTriggers(*this, triggers), &probe);
    cb.anyOnly = true;
    impl->world.contactTest(&probe, cb);
    return cb.any;
}

std::vector<Collider*> PhysicsWorld::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                                const Quaternion& orientation, LayerMask mask,
                                                QueryTriggerInteraction triggers, std::size_t limit) {
    if (limit == 0) return {};
    if (autoSyncTransforms) SyncTransforms();
    btBoxShape box(ToBt(glm::max(glm::abs(halfExtents), Vector3(MinExtent))));
    btCollisionObject probe;
    probe.setCollisionShape(&box);
    probe.setWorldTransform(ToBt(center, glm::normalize(orientation)));
    OverlapCallback cb(impl.get(), mask, HitTriggers(*this, triggers), &probe);
    impl->world.contactTest(&probe, cb);
    return SortByDistance(cb.found, center, limit);
}

}  // namespace Quornix::Engine
