/*
 * Two testers for trying out physics queries in a scene. One gathers the colliders in a sphere and
 * pushes their bodies when its flag is ticked. The other repeats a box query in each physics step,
 * and its query and its drawn outline share the same centre and size helpers, so a change to
 * either helper moves both.
 */
#include "devtools/desktools/PhysicsTesters.h"

#include <string>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"

namespace Quornix::DevTools {

void testExplosion::OnValidate() {
    if (!DOIT) return;
    DOIT = false;
    Explos();
}

// Colliders without an attached body are passed over. The query radius also serves as the
// explosion's radius.
void testExplosion::Explos() {
    const Engine::Vector3 centre = transform()->Position();
    for (Engine::Collider* collider : Engine::Physics::OverlapSphere(centre, radius))
        if (Engine::Rigidbody* body = collider->AttachedRigidbody())
            body->AddExplosionForce(power, centre, radius, upforce, forceMode);
}

Engine::Vector3 testOverlapBox::Centre() const {
    return transform()->Position() + transform()->Forward() * 2.0f;
}

// The full size, which both callers halve. An unrotated object gets `Extents` itself, as its axes
// are then the world's.
Engine::Vector3 testOverlapBox::Size() const {
    const Engine::Transform* t = transform();
    return Extents.x * t->Right() + Extents.y * t->Up() + Extents.z * t->Forward();
}

void testOverlapBox::FixedUpdate() {
    // The assignment replaces the lines of the step before, so the list stays at three.
    const Engine::Transform* t = transform();
    const Engine::Vector3 at = t->Position();
    debugLines = {{at, at + t->Right() * 2.0f, {1, 1, 1, 1}},
                  {at, at + t->Forward() * 2.0f, {0, 0, 1, 1}},
                  {at, at + t->Up() * 2.0f, {1, 0.92f, 0.016f, 1}}};
    const auto hits = Engine::Physics::OverlapBox(Centre(), Size() / 2.0f, t->Rotation(), m_LayerMask);
    for (std::size_t i = 0; i < hits.size(); ++i)
        Engine::Log::Info("Hit : " + hits[i]->gameObject()->Name() + std::to_string(i));
}

std::vector<GizmoLine> testOverlapBox::OnDrawGizmos() const {
    if (!m_Started) return {};
    // The box's twelve edges, axis-aligned in world space as the wire cube is.
    const Engine::Vector3 c = Centre();
    const Engine::Vector3 h = Size() / 2.0f;
    std::vector<GizmoLine> edges;
    const Engine::Color red{1, 0, 0, 1};
    // Three directions times four sign pairs make the twelve edges.
    for (int axis = 0; axis < 3; ++axis)
        for (int a = -1; a <= 1; a += 2)
            for (int b = -1; b <= 1; b += 2) {
                Engine::Vector3 from = c, to = c;
                // The two axes across the edge: for axis 1 these are 2 and 0. With a = -1 and b =
                // 1 the edge then runs along y at -h on z and +h on x from the centre.
                const int u = (axis + 1) % 3, v = (axis + 2) % 3;
                from[axis] -= h[axis];
                to[axis] += h[axis];
                from[u] += static_cast<float>(a) * h[u];
                to[u] += static_cast<float>(a) * h[u];
                from[v] += static_cast<float>(b) * h[v];
                to[v] += static_cast<float>(b) * h[v];
                edges.push_back({from, to, red});
            }
    return edges;
}

}  // namespace Quornix::DevTools
