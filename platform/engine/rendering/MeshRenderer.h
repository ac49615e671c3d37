#pragma once
#include <memory>

#include "platform/engine/rendering/MeshFilter.h"
#include "platform/engine/rendering/Renderer.h"

namespace Quornix::Engine {

// The part of a static batch a renderer draws: its vertices in the batch's joined mesh.
struct StaticBatchPart {
    std::shared_ptr<const Mesh> batch;
    int firstVertex = 0;
    int vertexCount = 0;
};

// Draws the mesh of the object's MeshFilter; its bounds follow that mesh (or `size` without one).
class MeshRenderer final : public Renderer {
public:
    // Set by StaticBatching; the renderer then draws its part of the joined mesh.
    StaticBatchPart staticBatch;
    bool IsPartOfStaticBatch() const { return staticBatch.batch != nullptr; }

    Bounds GetLocalBounds() const override {
        auto* filter = GetComponent<MeshFilter>();
        if (filter && filter->GetSharedMesh()) return filter->GetSharedMesh()->GetBounds();
        return Renderer::GetLocalBounds();
    }
};

}  // namespace Quornix::Engine
