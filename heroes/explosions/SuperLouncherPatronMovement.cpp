/*
 * Turns the shell each frame to face its last movement, and keeps its heading when it has not
 * moved.
 */
#include "heroes/explosions/SuperLouncherPatronMovement.h"

#include "platform/engine/core/Transform.h"

namespace Quornix::Heroes {

void SuperLouncherPatronMovement::Awake() {
    // Starting one unit behind makes the first delta equal Forward if the shell has not moved yet.
    previous = transform()->Position() - transform()->Forward();
}

void SuperLouncherPatronMovement::Update() {
    const Engine::Vector3 position = transform()->Position();
    const Engine::Vector3 delta = position - previous;
    previous = position;
    if (Engine::Vec::SqrMagnitude(delta) > 0) transform()->SetForward(delta);
}

}  // namespace Quornix::Heroes
