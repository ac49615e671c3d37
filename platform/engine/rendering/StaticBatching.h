#pragma once
#include <memory>

#include "platform/engine/core/Mesh.h"

namespace Quornix::Engine {

class GameObject;

// The engine's static batching: the meshes below a root joined into one mesh that is drawn at once.
// The objects keep their filters, renderers and meshes; each joined renderer records its part of the
// batch. Headless, the joined mesh is what a test looks at.
struct StaticBatching {
    // Joins every enabled mesh renderer with a mesh at or below `root`, on an active object and not yet in
    // a batch, into one new mesh in the root's own space. None when nothing could join.
    static std::shared_ptr<const Mesh> Combine(GameObject& root);
};

}  // namespace Quornix::Engine
