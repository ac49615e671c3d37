/*
 * Advances a factor each frame and hands its curved value to the derived tween's OnUpdate. The
 * sign of amountPerDelta holds the direction, so Play, ResetToBeginning and Update must all
 * preserve it when they change the rate or read it.
 */
#include "platform/ui/Tweener.h"

#include <cmath>

#include "platform/engine/core/Math.h"
#include "platform/engine/core/Time.h"

namespace Quornix::UI {

Tweener::Tweener() {
    SetEnabled(false);
}

// At t = 0.5 EaseIn gives about 0.29 and EaseOut about 0.71; EaseInOut gives about 0.09 at t =
// 0.25.
float Tweener::Curve(float t) const {
    if (animationCurve) return animationCurve(t);
    switch (method) {
        case TweenMethod::EaseIn:
            return 1 - std::sin(0.5f * 3.14159265f * (1 - t));
        case TweenMethod::EaseOut:
            return std::sin(0.5f * 3.14159265f * t);
        case TweenMethod::EaseInOut:
            return t - std::sin(t * 2 * 3.14159265f) / (2 * 3.14159265f);
        default:
            return t;
    }
}

void Tweener::Sample(float linearFactor, bool isFinished) {
    // Only the input is clamped; a custom curve may return values outside 0 to 1.
    const float t = Engine::Mathf::Clamp01(linearFactor);
    OnUpdate(Curve(t), isFinished);
}

void Tweener::SetTweenFactor(float value) {
    factor = Engine::Mathf::Clamp01(value);
    Sample(factor, false);
}

void Tweener::Play(bool forward) {
    amountPerDelta = std::fabs(AmountPerDelta()) * (forward ? 1.0f : -1.0f);
    // A tween that is already running turns round without waiting for the start delay again.
    if (!Enabled()) {
        started = false;
        delayLeft = startDelay;
    }
    SetEnabled(true);
    Sample(factor, false);
}

void Tweener::ResetToBeginning() {
    started = false;
    delayLeft = startDelay;
    factor = amountPerDelta < 0 ? 1.0f : 0.0f;
    Sample(factor, false);
}

void Tweener::Update() {
    const double dt = ignoreTimeScale ? Engine::Time::UnscaledDeltaTime() : Engine::Time::DeltaTime();
    if (!started) {
        started = true;
        // Read again here, so a delay changed after Play still counts.
        delayLeft = startDelay;
        if (delayLeft > 0) return;
    }
    if (delayLeft > 0) {
        delayLeft -= dt;
        if (delayLeft > 0) return;
    }
    // The rate follows the duration set now, in the direction of the last play.
    amountPerDelta = AmountPerDelta() * (amountPerDelta < 0 ? -1.0f : 1.0f);
    factor += amountPerDelta * static_cast<float>(dt);
    if (style == TweenStyle::Loop) {
        // Keeps the overshoot: 1.25 goes on at 0.25, and below, -0.25 goes on at 0.75.
        if (factor > 1) factor -= std::floor(factor);
        if (factor < 0) factor += std::ceil(-factor);
    } else if (style == TweenStyle::PingPong) {
        if (factor > 1) {
            // Reflects the overshoot: 1.2 becomes 0.8 and the direction flips.
            factor = 1 - (factor - std::floor(factor));
            amountPerDelta = -amountPerDelta;
        } else if (factor < 0) {
            factor = -factor;
            factor -= std::floor(factor);
            amountPerDelta = -amountPerDelta;
        }
    }
    const bool atEnd = amountPerDelta > 0 ? factor >= 1 : factor <= 0;
    if (style == TweenStyle::Once && (duration <= 0 || atEnd)) {
        factor = Engine::Mathf::Clamp01(factor);
        Sample(factor, true);
        // Disabled before the event, so a listener that calls Play again is not switched off
        // afterwards.
        SetEnabled(false);
        onFinished.Invoke();
        return;
    }
    Sample(factor, false);
}

}  // namespace Quornix::UI
