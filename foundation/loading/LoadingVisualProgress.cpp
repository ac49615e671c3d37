/*
 * Animates a row of bullets and the walking figures of a loading screen. A coroutine steps one
 * bullet per tick, fading the row one way and then the other, until its duration passes or
 * StopVisualProgress ends it. Position, direction and tick timer are members, so they outlive a
 * single run.
 */
#include "foundation/loading/LoadingVisualProgress.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Random.h"
#include "platform/engine/core/Time.h"
#include "platform/ui/TweenAlpha.h"

namespace Quornix::Foundation {

void LoadingVisualProgress::ShowBulletsProgressBar(float duration) {
    for (auto& ref : bullets) {
        UI::TweenAlpha* b = ref.Get();
        if (!b) continue;
        b->transform()->SetLocalEulerAngles({0, 0, Engine::Random::RangeFloat(-15.0f, 15.0f)});
        // Restores what StopVisualProgress set to 0. This is the length of one fade; the parameter
        // limits the whole animation.
        b->duration = _duration;
    }
    StartCoroutine(BulletAnimation(duration));
}

Engine::Routine LoadingVisualProgress::BulletAnimation(float duration) {
    const bool endless = duration == INFINITY_DURATION;
    // An endless run starts equal to the limit and is never advanced, so the exit test below stays
    // false.
    double elapsed = endless ? INFINITY_DURATION : 0;
    while (true) {
        if (_currentTimer > _tickTime) {
            StepBullets();
            _currentTimer = 0;
        }
        const double dt = Engine::Time::DeltaTime();
        _currentTimer += static_cast<float>(dt);
        if (!endless) elapsed += dt;
        co_await Engine::NextFrame{};
        if (elapsed > duration) co_return;
    }
}

void LoadingVisualProgress::StepBullets() {
    if (bullets.empty()) return;
    // With three bullets, steps one to three play them in one direction; the fourth wraps to the
    // first and reverses.
    if (_index >= static_cast<int>(bullets.size())) {
        _index = 0;
        _isShow = !_isShow;
    }
    if (UI::TweenAlpha* b = bullets[static_cast<std::size_t>(_index)].Get()) b->Play(_isShow);
    ++_index;
}

void LoadingVisualProgress::StopVisualProgress(bool isHideBullet) {
    // The coroutine goes first, so no later step can replay a bullet put in its final state here.
    StopAllCoroutines();
    for (auto& ref : bullets) {
        UI::TweenAlpha* b = ref.Get();
        if (!b) continue;
        b->duration = 0;
        b->SetTweenFactor(isHideBullet ? 0.0f : 1.0f);
        b->SetValue(isHideBullet ? 0.0f : 1.0f);
        b->SetEnabled(false);
    }
}

void LoadingVisualProgress::ShowPrepareVisualProgress(float moveDuration) {
    for (auto& ref : characters)
        if (LoadingCharacter* c = ref.Get()) c->Init(moveDuration);
}

}  // namespace Quornix::Foundation
