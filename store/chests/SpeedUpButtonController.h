#pragma once
#include <string>

#include "foundation/timers/Timer.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"

namespace Quornix::Store {

// The short lock-out countdown of the advert button, shown as hh:mm:ss.
class SpeedUpButtonTimer : public Foundation::Timer<float> {
public:
    Engine::Event<> Tick;
    Engine::Ref<UI::Label> _clock;

    // Sets the time left, the tick period and the start value; begins only when not counting already.
    void Init(float timeTillEnd_, float updatePeriod_) override;
    // Stops the countdown and hides it.
    void StopTimer() override;
    void SetVisualValue(float value) override;

protected:
    void TickTimerAction() override;
};

// The chest window's advert button: locked for a few seconds after it is shown, then clickable while an
// advert is ready and the connection holds.
class SpeedUpButtonController : public Engine::Component {
public:
    static constexpr int AvailibleAdvertisingButtonInterval = 3;

    Engine::Ref<UI::Label> _text;
    Engine::Ref<UI::Sprite> _icon;
    Engine::Ref<SpeedUpButtonTimer> _timer;
    Engine::Ref<UI::Button> _button;

    // Starts the lock-out; nothing while this component is not active and enabled.
    void StartTimer();
    // Bound to the button: a click disables it until the next check.
    void OnClick();
    void SetButtonState(bool state);
    void DisableButtonWhenInternetProblem(bool connected);
    bool IsAdvertisingAvailable();
    bool IsCountingDown() const;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void ShowTimer();
    void HideTimer();
    void OnEndTimer();

    Engine::Connection pingHandler;
    Engine::Connection endHandler;
};

}  // namespace Quornix::Store
