/*
 * Counts frame time up to TimeDelay, then copies the target's position plus Offset each frame;
 * without a target the object stays put.
 */
#include "foundation/visuals/FollowTransform.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Time.h"

namespace Quornix::Foundation {

void FollowTransform::Update() {
    if (_timerDelay < TimeDelay) {
        _timerDelay += static_cast<float>(Engine::Time::DeltaTime());
        return;
    }
    if (Target) transform()->SetPosition(Target->Position() + Offset);
}

}  // namespace Quornix::Foundation
