/*
 * Copies the shared mesh once, or starts an empty one, then returns that instance until another is
 * set.
 */
#include "platform/engine/rendering/MeshFilter.h"

namespace Quornix::Engine {

std::shared_ptr<Mesh> MeshFilter::GetMesh() {
    if (!ownsMesh) {
        sharedMesh = sharedMesh ? std::make_shared<Mesh>(*sharedMesh) : std::make_shared<Mesh>();
        sharedMesh->name += " Instance";
        ownsMesh = true;
    }
    return sharedMesh;
}

}  // namespace Quornix::Engine
