/*
 * Adds up frame time and requests the destruction of its own object once the sum reaches
 * TimeBeforeDestroy; the flag blocks a second request.
 */
#include "heroes/explosions/WaitBeforeDestroyPS.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Time.h"

namespace Quornix::Heroes {

void WaitBeforeDestroyPS::Update() {
    if (destroyed) return;
    timer += static_cast<float>(Engine::Time::DeltaTime());
    if (timer < TimeBeforeDestroy) return;
    destroyed = true;
    Engine::Object::Destroy(gameObject());
}

}  // namespace Quornix::Heroes
