/*
 * Runs a list of tweens together and reports once when the Once tweens among them have finished.
 * Play subscribes to each of these and counts them in `pending`; each finish lowers the count, and
 * the last one raises onFinished.
 */
#include "platform/ui/TweenGroup.h"

#include "platform/engine/core/GameObject.h"

namespace Quornix::UI {

// Appends to the list, so collecting the same tweens twice lists them twice.
void TweenGroup::Collect(Engine::GameObject& root, int group) {
    for (Tweener* t : root.GetComponentsInChildren<Tweener>(true))
        if (t->tweenGroup == group) tweens.emplace_back(t);
}

void TweenGroup::Unsubscribe() {
    for (auto& [tween, id] : subscriptions)
        if (Tweener* t = tween.Get()) t->onFinished.Remove(id);
    subscriptions.clear();
}

void TweenGroup::Play(bool forward) {
    // Drops the handlers of an earlier play, which would otherwise count each finish twice.
    Unsubscribe();
    pending = 0;
    for (auto& ref : tweens) {
        Tweener* t = ref.Get();
        if (!t) continue;
        // Loop and PingPong tweens never finish, so counting them would hold back onFinished for
        // good.
        if (t->style == TweenStyle::Once) {
            ++pending;
            Engine::Ref<TweenGroup> self(this);
            int id = t->onFinished.Add([self] {
                TweenGroup* g = self.Get();
                if (g && g->pending > 0 && --g->pending == 0) g->onFinished.Invoke();
            });
            subscriptions.emplace_back(ref, id);
        }
        t->Play(forward);
    }
}

void TweenGroup::ResetToBeginning() {
    for (auto& ref : tweens)
        if (Tweener* t = ref.Get()) t->ResetToBeginning();
}

void TweenGroup::Stop() {
    // Unsubscribing first means a stopped play raises no onFinished.
    Unsubscribe();
    pending = 0;
    for (auto& ref : tweens)
        if (Tweener* t = ref.Get()) t->SetEnabled(false);
}

bool TweenGroup::IsPlaying() const {
    for (auto& ref : tweens)
        if (Tweener* t = ref.Get(); t && t->Enabled()) return true;
    return false;
}

void TweenGroup::OnDestroy() {
    Unsubscribe();
}

}  // namespace Quornix::UI
