/*
 * Places the object on the line between `from` and `to`, which a custom curve may overshoot: a
 * factor of 1.2 from 0 to 100 gives 120.
 */
#include "platform/ui/TweenPosition.h"

#include "platform/engine/core/GameObject.h"

namespace Quornix::UI {

void TweenPosition::OnUpdate(float f, bool) {
    const Engine::Vector3 p = from + (to - from) * f;
    if (worldSpace)
        transform()->SetPosition(p);
    else
        transform()->SetLocalPosition(p);
}

}  // namespace Quornix::UI
