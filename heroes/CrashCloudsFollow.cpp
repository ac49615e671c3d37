/*
 * Waits a set delay after SetTarget, then moves the clouds to the target and plays them once.
 * SetTarget restarts the wait, and disabling the component hides the clouds and forgets the
 * target.
 */
#include "heroes/CrashCloudsFollow.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Time.h"

namespace Quornix::Heroes {

void CrashCloudsFollow::SetTarget(Engine::Transform* newTarget) {
    target.Reset(newTarget);
    // Taken now, while the target surely exists, for use if it is gone when the delay ends.
    fallbackPosition = newTarget ? newTarget->Position() : HiddenPosition;
    delayTimer = 0;
}

void CrashCloudsFollow::Update() {
    if (Fired()) return;
    if (delayTimer < TimeDelay) {
        delayTimer += static_cast<float>(Engine::Time::DeltaTime());
        return;
    }
    // The target may have gone during the delay (its hero removed): the clouds rise where it stood.
    const Engine::Transform* t = target.Get();
    transform()->SetPosition(t ? t->Position() + offset : fallbackPosition);
    if (auto* ps = clouds.Get()) {
        ps->gameObject()->SetActive(true);
        ps->Play();
    }
    // Ends this run; SetTarget or OnDisable sets the timer back to 0.
    delayTimer = Spent;
}

void CrashCloudsFollow::OnDisable() {
    delayTimer = 0;
    target.Reset();
    fallbackPosition = HiddenPosition;
    if (auto* ps = clouds.Get()) {
        ps->Stop();
        ps->gameObject()->SetActive(false);
    }
}

}  // namespace Quornix::Heroes
