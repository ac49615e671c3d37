#pragma once
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Object.h"
#include "platform/ui/Tweener.h"

namespace Quornix::UI {

// Plays several tweens as one: forwards, backwards, reset; raises onFinished when every Once tween of the
// group has finished the play.
class TweenGroup : public Engine::Component {
public:
    std::vector<Engine::Ref<Tweener>> tweens;
    Engine::Event<> onFinished;

    // Adds the tweens of `group` found on `root` and its descendants (inactive ones too).
    void Collect(Engine::GameObject& root, int group);
    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    void Play(bool forward);
    void ResetToBeginning();
    // Stops every tween where it is.
    void Stop();
    bool IsPlaying() const;

protected:
    void OnDestroy() override;
    bool WantsFrameCalls() const override { return false; }

private:
    void Unsubscribe();
    std::vector<std::pair<Engine::Ref<Tweener>, int>> subscriptions;
    int pending = 0;
};

}  // namespace Quornix::UI
