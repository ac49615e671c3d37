/*
 * Joins the meshes under a root into one shared mesh and tells each source renderer which vertex
 * range of it is its own. Every renderer keeps the batch alive through its staticBatch.
 */
#include "platform/engine/rendering/StaticBatching.h"

#include <vector>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/rendering/MeshRenderer.h"

namespace Quornix::Engine {

std::shared_ptr<const Mesh> StaticBatching::Combine(GameObject& root) {
    std::vector<CombineInstance> parts;
    std::vector<MeshRenderer*> joined;
    const Matrix4 toRoot = root.transform()->WorldToLocalMatrix();
    for (MeshRenderer* renderer : root.GetComponentsInChildren<MeshRenderer>()) {
        auto* filter = renderer->GetComponent<MeshFilter>();
        // Skipping renderers already in a batch means a second call on the same root joins only
        // newcomers.
        if (!renderer->Enabled() || renderer->IsPartOfStaticBatch() || !filter || !filter->GetSharedMesh())
            continue;
        parts.push_back({filter->GetSharedMesh(), toRoot * renderer->transform()->LocalToWorldMatrix()});
        joined.push_back(renderer);
    }
    if (parts.empty()) return nullptr;
    auto batch = std::make_shared<Mesh>();
    batch->name = "Combined Mesh (root: " + root.Name() + ")";
    batch->CombineMeshes(parts);
    int first = 0;
    for (std::size_t i = 0; i < joined.size(); ++i) {
        // `parts` and `joined` run in step. Meshes of 10 and 20 vertices get the ranges (0, 10)
        // and (10, 20).
        const int count = parts[i].mesh->VertexCount();
        joined[i]->staticBatch = {batch, first, count};
        first += count;
    }
    return batch;
}

}  // namespace Quornix::Engine
