/*
 * Blends the angles themselves, so 0 to 350 turns 350 degrees, not 10 back.
 */
#include "platform/ui/TweenRotation.h"

#include "platform/engine/core/GameObject.h"

namespace Quornix::UI {

void TweenRotation::OnUpdate(float f, bool) {
    transform()->SetLocalRotation(Engine::Quat::Euler(from + (to - from) * f));
}

}  // namespace Quornix::UI
