/*
 * A drag turns the chosen transform directly, and its end hands the current angles to the reset
 * tween as the starting point.
 */
#include "foundation/visuals/RotateOnDrag.h"

#include "platform/ui/UICamera.h"

namespace Quornix::Foundation {

void RotateOnDrag::Awake() {
    _mTrans.Reset(transform());
}

Engine::Transform* RotateOnDrag::Turned() const {
    if (Engine::Transform* t = target.Get()) return t;
    return _mTrans.Get();
}

void RotateOnDrag::OnDrag(Engine::Vector2 delta) {
    if (auto* camera = UI::UICamera::Main()) camera->SuppressClick();
    // A reset still running would fight the drag for the same rotation.
    if (auto* tween = reseter.Get()) tween->SetEnabled(false);
    // At speed 1, a delta.x of 10 turns it by -5 degrees.
    if (Engine::Transform* t = Turned())
        t->SetLocalRotation(Engine::Quat::Euler(0, delta.x * DegreesPerPixel * speed, 0) *
                            t->LocalRotation());
}

void RotateOnDrag::OnDragEnd() {
    UI::TweenRotation* tween = reseter.Get();
    Engine::Transform* t = Turned();
    if (!tween || !t) return;
    tween->SetEnabled(true);
    tween->from = t->EulerAngles();
    tween->ResetToBeginning();
    tween->PlayForward();
}

}  // namespace Quornix::Foundation
