#include "foundation/visuals/RandomRotation.h"

#include "foundation/props/RandomObject.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Random.h"

namespace Quornix::Foundation {

void RandomRotation::Start() {
    const Engine::Transform* parent = transform()->Parent();
    const RandomObject* place = parent ? parent->gameObject()->GetComponent<RandomObject>() : nullptr;
    if (place && !place->rotate) return;
    transform()->Rotate(Engine::Vec::Up(), static_cast<float>(Engine::Random::RangeInt(-angle, angle)));
}

}  // namespace Quornix::Foundation
