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
    // The mesh's blend shape weights by index, 0 to 100; an index never set reads 0.
    void SetBlendShapeWeight(int index, float weight) {
        if (index < 0) return;
        if (static_cast<std::size_t>(index) >= blendShapeWeights.size())
            blendShapeWeights.resize(static_cast<std::size_t>(index) + 1, 0.0f);
        blendShapeWeights[static_cast<std::size_t>(index)] = weight;
    }
    float GetBlendShapeWeight(int index) const {
        return index >= 0 && static_cast<std::size_t>(index) < blendShapeWeights.size()
                   ? blendShapeWeights[static_cast<std::size_t>(index)]
                   : 0.0f;
    }

    Bounds GetLocalBounds() const override {
        if (localBounds) return *localBounds;
        if (sharedMesh) return sharedMesh->GetBounds();
        return Renderer::GetLocalBounds();
    }

private:
    std::vector<float> blendShapeWeights;
};

}  // namespace Quornix::Engine
