#pragma once
#include "platform/engine/core/Component.h"

namespace Quornix::Foundation {

// Asks the engine to draw the meshes below its object as one static batch, before its first frame.
class CombineStaticMeshes : public Engine::Component {
protected:
    // Start is a frame-loop call, so this component stays in the loop.
    void Start() override;
};

}  // namespace Quornix::Foundation
