/*
 * Turns a collider into the Bullet shape that matches its kind and world scale. Box, sphere and
 * capsule shapes stand alone, while a mesh shape reads vertex and index data kept in the
 * collider's entry, so that data has to outlive the shape. A null result means that no shape could
 * be built.
 */
#include <algorithm>

#include "platform/engine/core/Transform.h"
#include "platform/engine/physics/PhysicsWorldImpl.h"

namespace Quornix::Engine {

std::unique_ptr<btCollisionShape> PhysicsWorldImpl::BuildShape(ColliderEntry& e) {
    Collider& c = *e.collider;
    e.syncedScale = c.transform()->LossyScale();
    e.checked = false;
    switch (c.GetKind()) {
        case Collider::Kind::Box: {
            Vector3 h = glm::max(static_cast<BoxCollider&>(c).ScaledHalfExtents(), Vector3(MinExtent));
            return std::make_unique<btBoxShape>(ToBt(h));
        }
        case Collider::Kind::Sphere:
            return std::make_unique<btSphereShape>(
                std::max(MinExtent, static_cast<SphereCollider&>(c).ScaledRadius()));
        case Collider::Kind::Capsule: {
            auto& cap = static_cast<CapsuleCollider&>(c);
            float r = std::max(MinExtent, cap.ScaledRadius());
            // Bullet takes the distance between the cap centres, not the full height: radius 0.5
            // and segment 1 give a capsule 2 units tall.
            float h = cap.ScaledSegmentLength();
            if (cap.Direction() == 0) return std::make_unique<btCapsuleShapeX>(r, h);
            if (cap.Direction() == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
            return std::make_unique<btCapsuleShape>(r, h);
        }
        case Collider::Kind::Mesh: {
            auto& mc = static_cast<MeshCollider&>(c);
            const auto& mesh = mc.Mesh();
            if (!mesh || mesh->triangles.empty() || !mesh->IsValid()) return nullptr;
            // The scale is baked into the vertices: an x of 2 at scale 3 is stored as 6.
            Vector3 s = e.syncedScale;
            e.meshVertices.clear();
            for (const auto& v : mesh->vertices) {
                e.meshVertices.push_back(v.x * s.x);
                e.meshVertices.push_back(v.y * s.y);
                e.meshVertices.push_back(v.z * s.z);
            }
            e.meshIndices = mesh->triangles;
            // The array keeps pointers into both vectors without copying, so it is made after they
            // are filled. Resizing either one while the shape is in use would leave those pointers
            // dangling.
            e.meshArray = std::make_unique<btTriangleIndexVertexArray>(
                mesh->TriangleCount(), e.meshIndices.data(), static_cast<int>(3 * sizeof(int)),
                static_cast<int>(mesh->vertices.size()), e.meshVertices.data(),
                static_cast<int>(3 * sizeof(btScalar)));
            return std::make_unique<btBvhTriangleMeshShape>(e.meshArray.get(), true);
        }
    }
    return nullptr;
}

}  // namespace Quornix::Engine
