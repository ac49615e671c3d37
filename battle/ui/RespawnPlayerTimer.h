#pragma once
#include "foundation/timers/Timer.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"

namespace Quornix::Battle {

// The countdown widget of the respawn delay and of the forced spawn: a filled image, or a text of whole
// seconds, or nothing at all. It runs on the battle interface's root, which stops it with the scene.
class RespawnPlayerTimer : public Foundation::Timer<float> {
public:
    Engine::Ref<UI::Sprite> timerImage;
    Engine::Ref<UI::Label> timerText;

    // Sets the countdown up and starts it; a countdown already running starts over.
    void Init(float length, float updatePeriod) override;
    void StopTimer() override;
    void SetVisualValue(float value) override;

protected:
    Engine::Component* CountdownHost() const override;
    void TickTimerAction() override;
    void EndTimer() override;

private:
    float _startTime = 0;
};

}  // namespace Quornix::Battle
