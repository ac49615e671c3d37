/*
 * Pushes each wreck piece that still exists away from this object's position, with its own random
 * force, on the first enable only.
 */
#include "battle/escort/KrabDestroyer.h"

#include "platform/engine/core/Random.h"

namespace Quornix::Battle {

void KrabDestroyer::OnEnable() {
    if (burst) return;
    burst = true;
    for (auto& piece : details)
        if (Engine::Rigidbody* body = piece.Get())
            body->AddExplosionForce(Engine::Random::RangeFloat(explosionForceMin, explosionForceMax),
                                    transform()->Position(), explosionRadius);
}

}  // namespace Quornix::Battle
