/*
 * Scales linearly: from 1 to 3, a factor of 0.25 gives 1.5.
 */
#include "platform/ui/TweenScale.h"

#include "platform/engine/core/GameObject.h"

namespace Quornix::UI {

void TweenScale::OnUpdate(float f, bool) {
    transform()->SetLocalScale(from + (to - from) * f);
}

}  // namespace Quornix::UI
