#include "foundation/loading/LoadingCharacter.h"

#include "platform/engine/core/GameObject.h"
#include "platform/ui/TweenPosition.h"

namespace Quornix::Foundation {

void LoadingCharacter::Init(float duration) {
    UI::TweenPosition* t = tween.Get();
    if (!t) return;
    if (Engine::Transform* a = from.Get()) t->from = a->LocalPosition();
    if (Engine::Transform* b = to.Get()) t->to = b->LocalPosition();
    t->duration = duration;
    // A walk that ended earlier would otherwise stay at its end.
    t->ResetToBeginning();
    t->PlayForward();
}

}  // namespace Quornix::Foundation
