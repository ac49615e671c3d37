#include "heroes/FollowPosandRot.h"

namespace Quornix::Heroes {

void FollowPosandRot::LateUpdate() {
    const Engine::Transform* target = Target.Get();
    // A target put away (a pooled skin's head) is as good as gone.
    if (!target || !target->gameObject()->ActiveInHierarchy()) return;
    transform()->SetPosition(target->Position());
    if (FolowRotete) transform()->SetRotation(Engine::Quat::Euler(XRot, target->EulerAngles().y, 0));
    if (FolowFullRotete) transform()->SetRotation(target->Rotation());
}

}  // namespace Quornix::Heroes
