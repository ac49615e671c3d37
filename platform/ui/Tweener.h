#pragma once
#include <functional>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"

namespace Quornix::UI {

enum class TweenStyle { Once, Loop, PingPong };
enum class TweenMethod { Linear, EaseIn, EaseOut, EaseInOut };

// Base of the tweens: moves a factor between 0 (from) and 1 (to) over `duration` seconds and applies it.
// A tween runs while its component is enabled: created disabled, enabled by Play, disabled again when a
// Once tween reaches its end. Loop and PingPong tweens run until they are disabled.
class Tweener : public Engine::Component {
public:
    Tweener();

    TweenStyle style = TweenStyle::Once;
    TweenMethod method = TweenMethod::Linear;
    // Replaces the method when set: maps the linear factor to the applied one.
    std::function<float(float)> animationCurve;
    float duration = 1;
    float startDelay = 0;
    // Interface tweens run on unscaled time, so a paused game still animates its windows.
    bool ignoreTimeScale = true;
    // Tween groups select tweens of one object for a group player; 0 is the default group.
    int tweenGroup = 0;
    // Raised when a Once tween reaches its end (either end).
    Engine::Event<> onFinished;

    float TweenFactor() const { return factor; }
    // Sets the factor (0 to 1) and applies it at once.
    void SetTweenFactor(float value);
    // The direction of the last play: true when towards `to`.
    bool Direction() const { return amountPerDelta >= 0; }

    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    // Plays from the current factor in the given direction.
    void Play(bool forward);
    // Back to the beginning of the current direction (0 when forward, 1 when reversed), applied at once.
    void ResetToBeginning();
    // Applies a factor through the curve; `isFinished` when it is an end.
    void Sample(float linearFactor, bool isFinished);

protected:
    // Applies the curved factor to the target.
    virtual void OnUpdate(float curvedFactor, bool isFinished) = 0;
    void Update() override;

private:
    float AmountPerDelta() const { return duration > 0 ? 1.0f / duration : 1000.0f; }
    float Curve(float t) const;

    float factor = 0;
    float amountPerDelta = 1;
    bool started = false;
    double delayLeft = 0;
};

}  // namespace Quornix::UI
