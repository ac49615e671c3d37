/*
 * Takes the turn from one of two sources: the one sent with the networked prop, or else a local
 * random draw that a parent place can forbid.
 */
#include "foundation/visuals/RandomRotation.h"

#include "foundation/props/RandomObject.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Random.h"
#include "platform/net/NetworkView.h"

namespace Quornix::Foundation {

void RandomRotation::Start() {
    // A random place's prop turns as the master drew it, on every client alike.
    if (const auto* view = GetComponent<Net::NetworkView>())
        if (const auto turn = RandomObject::SentTurn(*view, angle)) {
            // A sent turn of 0 still ends here, so no local draw replaces it.
            if (*turn != 0) transform()->Rotate(Engine::Vec::Up(), static_cast<float>(*turn));
            return;
        }
    const Engine::Transform* parent = transform()->Parent();
    const RandomObject* place = parent ? parent->gameObject()->GetComponent<RandomObject>() : nullptr;
    // An object without such a place is free to turn.
    if (place && !place->rotate) return;
    transform()->Rotate(Engine::Vec::Up(), static_cast<float>(Engine::Random::RangeInt(-angle, angle)));
}

}  // namespace Quornix::Foundation
