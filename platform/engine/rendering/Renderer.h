#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/core/Bounds.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/rendering/Material.h"

namespace Quornix::Engine {

// Base of the renderer stand-ins: enabled flag (Component::SetEnabled), materials and world bounds.
// Shared materials are the assets as given; GetMaterial(s) give this renderer its own copies on first
// use, which then also read as its shared materials, as in the engine.
class Renderer : public Component {
public:
    // Local size of what is drawn, around the object's origin, when the renderer has no mesh.
    Vector3 size{1};
    int sortingOrder = 0;
    std::string sortingLayerName = "Default";
    bool receiveShadows = true;
    bool castShadows = true;

    std::shared_ptr<Material> GetSharedMaterial() const {
        return slots.empty() ? nullptr : slots[0].material;
    }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    std::vector<std::shared_ptr<Material>> GetSharedMaterials() const;
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // This renderer's own copy of the first material; none when it has no material.
    std::shared_ptr<Material> GetMaterial();
    void SetMaterial(std::shared_ptr<Material> material);
    std::vector<std::shared_ptr<Material>> GetMaterials();
    // True once GetMaterial(s) made copies of the shared materials.
    bool HasInstancedMaterial() const;

    bool IsVisible() const { return IsActiveAndEnabled(); }
    // World-space box around what is drawn.
    Bounds GetBounds() const;
    // The same in the object's own space.
    virtual Bounds GetLocalBounds() const { return Bounds(Vector3(0), size); }

protected:
    bool WantsFrameCalls() const override { return false; }

private:
    struct Slot {
        std::shared_ptr<Material> material;
        bool instanced = false;
    };
    std::shared_ptr<Material> Instance(Slot& slot);
    std::vector<Slot> slots;
};

}  // namespace Quornix::Engine
