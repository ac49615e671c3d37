/*
 * Plays the chest holder's two scale tweens, doing nothing when a tween is not set.
 */
#include "store/chests/ChestScaleContainer.h"

namespace Quornix::Store {

void ChestScaleContainer::Scale(std::function<void()> callback) {
    UI::TweenScale* scale = _scale.Get();
    if (!scale) return;
    if (callback) scale->onFinished.Add(std::move(callback));
    scale->PlayForward();
}

void ChestScaleContainer::Bump() {
    UI::TweenScale* bump = _bump.Get();
    if (!bump) return;
    // The finish handler holds a Ref and checks it, since the tween may be gone by then.
    Engine::Ref<UI::TweenScale> self(bump);
    bump->onFinished.Add([self] {
        if (UI::TweenScale* b = self.Get()) b->PlayReverse();
    });
    bump->PlayForward();
}

}  // namespace Quornix::Store
