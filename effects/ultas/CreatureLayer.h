#pragma once
#include "platform/engine/core/LayerMask.h"

namespace Quornix::Effects::Ulta {

// The mask with the arena creatures' own layer added: the ultas that strike or throw creatures find them
// there, not on the heroes' layers.
inline Engine::LayerMask WithCreatures(Engine::LayerMask mask) {
    return mask | Engine::LayerMask::OfLayer(Engine::LayerMask::NameToLayer("Mob"));
}

}  // namespace Quornix::Effects::Ulta
