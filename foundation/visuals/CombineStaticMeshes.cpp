/*
 * Hands its own game object to the engine's static batching once, in Start.
 */
#include "foundation/visuals/CombineStaticMeshes.h"

#include "platform/engine/rendering/StaticBatching.h"

namespace Quornix::Foundation {

void CombineStaticMeshes::Start() {
    Engine::StaticBatching::Combine(*gameObject());
}

}  // namespace Quornix::Foundation
