#pragma once
#include <memory>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Mesh.h"

namespace Quornix::Engine {

// Holds the mesh a mesh renderer shows. GetMesh gives this filter its own copy on first use.
class MeshFilter final : public Component {
public:
    const std::shared_ptr<Mesh>& GetSharedMesh() const { return sharedMesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) {
        sharedMesh = std::move(mesh);
        ownsMesh = false;
    }
    std::shared_ptr<Mesh> GetMesh();
    void SetMesh(std::shared_ptr<Mesh> mesh) {
        sharedMesh = std::move(mesh);
        ownsMesh = true;
    }

protected:
    bool WantsFrameCalls() const override { return false; }

private:
    std::shared_ptr<Mesh> sharedMesh;
    bool ownsMesh = false;
};

}  // namespace Quornix::Engine
