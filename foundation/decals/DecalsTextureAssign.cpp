#include "foundation/decals/DecalsTextureAssign.h"

#include <cmath>

#include "foundation/decals/MapDecals.h"
#include "foundation/decals/ShadowToMap.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/rendering/MeshRenderer.h"

namespace Quornix::Foundation {

std::shared_ptr<Engine::Mesh> DecalsTextureAssign::CombineGround() const {
    std::vector<Engine::CombineInstance> parts;
    // The joined mesh lies in this object's space, so it covers the ground wherever the object stands.
    const Engine::Matrix4 toDecal = transform()->WorldToLocalMatrix();
    for (const auto& entry : drawingObjects) {
        Engine::GameObject* piece = entry.Get();
        auto* filter = piece ? piece->GetComponentInChildren<Engine::MeshFilter>() : nullptr;
        if (!filter || !filter->GetSharedMesh()) {
            Engine::Log::Warning("[Decals] a ground piece without a mesh is left out of the decal ground");
            continue;
        }
        // The mesh is placed by the transform of the object that carries it, so a mesh on a child of the
        // piece lands where it is drawn.
        parts.push_back({filter->GetSharedMesh(), toDecal * filter->transform()->LocalToWorldMatrix()});
    }
    auto mesh = std::make_shared<Engine::Mesh>();
    mesh->name = "DecalGround";
    mesh->CombineMeshes(parts);
    return mesh;
}

void DecalsTextureAssign::SetPlanarUv(Engine::Mesh& mesh) {
    const Engine::Vector3 M = mesh.GetBounds().Max();
    auto divisor = [](float v) { return v != 0 && std::isfinite(v) ? v : 1.0f; };
    if (divisor(M.x) != M.x || divisor(M.z) != M.z)
        Engine::Log::Warning(
            "[Decals] the ground's bounds end at the origin; its texture is not scaled there");
    const float mx = divisor(M.x), mz = divisor(M.z);
    std::vector<Engine::Vector2> uv;
    uv.reserve(mesh.Vertices().size());
    for (const auto& v : mesh.Vertices()) uv.emplace_back(v.x / mx, v.z / mz);
    mesh.SetUv(std::move(uv));
}

void DecalsTextureAssign::Awake() {
    // 1. One mesh of all ground pieces on this object.
    auto mesh = CombineGround();
    auto* filter = gameObject()->GetOrAddComponent<Engine::MeshFilter>();
    filter->SetMesh(mesh);
    mFilter.Reset(filter);
    auto* renderer = gameObject()->GetOrAddComponent<Engine::MeshRenderer>();
    gameObject()->SetActive(true);

    // 2. The decal material and the decal layer.
    if (!_Mat) {
        Engine::Log::Error("[Decals] " + Name() + " has no decal material; a plain one takes the marks");
        _Mat = std::make_shared<Engine::Material>(_Shader);
    }
    renderer->SetSharedMaterial(_Mat);
    gameObject()->SetLayer(DecalLayer);

    // 3. Texture coordinates, before the collider takes its copy: ray hits read them from the collider.
    SetPlanarUv(*mesh);
    if (mesh->Triangles().empty()) {
        Engine::Log::Error("[Decals] " + Name() + " found no ground to paint on");
    } else {
        auto* collider = gameObject()->GetOrAddComponent<Engine::MeshCollider>();
        collider->SetStatic(true);
        collider->SetMesh(
            std::make_shared<const Engine::TriangleMesh>(Engine::TriangleMesh::FromMesh(*mesh)));
    }

    // 4. The transparent decal texture, shown through the material and painted by MapDecals.
    BloodTex = MapDecals::MakeDecalTexture();
    _Mat->SetMainTexture(BloodTex);
    if (auto* decals = GetComponent<MapDecals>())
        decals->BloodTex = BloodTex;
    else
        Engine::Log::Error("[Decals] " + Name() + " has no MapDecals to hand its texture to");

    // 5. The props' shadows, once.
    if (auto* shadows = GetComponent<ShadowToMap>()) shadows->StartShadowStamping();
}

}  // namespace Quornix::Foundation
