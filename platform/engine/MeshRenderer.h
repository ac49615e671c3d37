#pragma once
#include "platform/engine/MeshFilter.h"
#include "platform/engine/Renderer.h"

namespace Quornix::Engine {

// Draws the mesh of the object's MeshFilter; its bounds follow that mesh (or `size` without one).
class MeshRenderer final : public Renderer {
public:
    Bounds GetLocalBounds() const override {
        auto* filter = GetComponent<MeshFilter>();
        if (filter && filter->GetSharedMesh()) return filter->GetSharedMesh()->GetBounds();
        return Renderer::GetLocalBounds();
    }
};

}  // namespace Quornix::Engine
