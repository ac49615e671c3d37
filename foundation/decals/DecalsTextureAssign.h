#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/LayerMask.h"
#include "platform/engine/core/Mesh.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/rendering/Material.h"
#include "platform/engine/rendering/MeshFilter.h"
#include "platform/engine/rendering/Texture2D.h"

namespace Quornix::Foundation {

// The map's ground decal object, built when it is created: the ground pieces joined into one mesh with
// texture coordinates from the horizontal position, a mesh collider on the decal layer for the callers'
// downward rays, and a transparent texture for MapDecals to paint on; then the props' shadows.
class DecalsTextureAssign : public Engine::Component {
public:
    static constexpr int DecalLayer = Engine::LayerMask::NameToLayer("GroundDecal");
    static_assert(DecalLayer == 11);

    std::vector<Engine::Ref<Engine::GameObject>> drawingObjects;
    std::shared_ptr<Engine::Texture2D> BloodTex;
    Engine::Ref<Engine::MeshFilter> mFilter;
    std::shared_ptr<Engine::Material> _Mat;
    // The shader of a stand-in material when the map gave none.
    std::string _Shader = "Standard";

    // Each vertex gets (x / M.x, z / M.z), M the maximum corner of the mesh's bounds; the texture repeats
    // where the ground reaches past the origin. A zero corner component divides by 1 instead.
    static void SetPlanarUv(Engine::Mesh& mesh);

protected:
    void Awake() override;
    bool WantsFrameCalls() const override { return false; }

private:
    std::shared_ptr<Engine::Mesh> CombineGround() const;
};

}  // namespace Quornix::Foundation
