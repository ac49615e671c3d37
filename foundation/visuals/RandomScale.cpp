/*
 * Draws one scale factor in Awake and applies it to all three axes, keeping the proportions equal.
 */
#include "foundation/visuals/RandomScale.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Random.h"

namespace Quornix::Foundation {

void RandomScale::Awake() {
    const float s = Engine::Random::RangeFloat(minSize, maxSize);
    transform()->SetLocalScale({s, s, s});
}

}  // namespace Quornix::Foundation
