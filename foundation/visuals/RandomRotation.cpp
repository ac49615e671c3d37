#include "foundation/visuals/RandomRotation.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"

namespace Quornix::Foundation {

void RandomRotation::Awake() {
    if (allowed)
        transform()->Rotate(Engine::Vec::Up(), static_cast<float>(Engine::Random::RangeInt(-angle, angle)));
}

}  // namespace Quornix::Foundation
