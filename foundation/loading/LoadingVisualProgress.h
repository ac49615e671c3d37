#pragma once
#include <vector>

#include "foundation/loading/LoadingCharacter.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Routine.h"

namespace Quornix::UI {
class TweenAlpha;
}

namespace Quornix::Foundation {

// The loading indicator: bullet marks that fade in one by one every 0.2 s, then out one by one, and
// figures that walk across the screen.
class LoadingVisualProgress : public Engine::Component {
public:
    // Marks an animation without end: the bullets run until stopped; the figures walk for 30 seconds.
    static constexpr float INFINITY_DURATION = 30;

    std::vector<Engine::Ref<UI::TweenAlpha>> bullets;
    std::vector<Engine::Ref<LoadingCharacter>> characters;

    void ShowBulletsProgressBar(float duration = INFINITY_DURATION);
    void StopVisualProgress(bool isHideBullet);
    void HideVisualProgress() { StopVisualProgress(true); }
    void ShowPrepareVisualProgress(float moveDuration = INFINITY_DURATION);

    int Index() const { return _index; }
    bool IsShowPass() const { return _isShow; }

protected:
    bool WantsFrameCalls() const override { return false; }

private:
    Engine::Routine BulletAnimation(float duration);
    void StepBullets();

    float _tickTime = 0.2f;
    float _currentTimer = 0.5f;
    float _duration = 0.4f;
    int _index = 0;
    bool _isShow = false;
};

}  // namespace Quornix::Foundation
