#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/core/Mesh.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/rendering/Renderer.h"

namespace Quornix::Engine {

// A renderer of a mesh bent by bones (heroes' bodies). Bounds follow the mesh unless set.
class SkinnedMeshRenderer final : public Renderer {
public:
    std::shared_ptr<Mesh> sharedMesh;
    Ref<Transform> rootBone;
    std::vector<Ref<Transform>> bones;
    bool updateWhenOffscreen = false;
    // Used for bounds when set; the mesh's otherwise.
    std::optional<Bounds> localBounds;

    Bounds GetLocalBounds() const override {
        if (localBounds) return *localBounds;
        if (sharedMesh) return sharedMesh->GetBounds();
        return Renderer::GetLocalBounds();
    }
};

}  // namespace Quornix::Engine
