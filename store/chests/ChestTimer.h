#pragma once
#include <cstdint>
#include <string>

#include "foundation/timers/Timer.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Object.h"
#include "platform/ui/Label.h"

namespace Quornix::Store {

// The countdown label of the chest slots, the chest window and the win-streak widget: whole seconds
// left, shown as the time of day of that many seconds (whole days dropped).
class ChestTimer : public Foundation::Timer<long> {
public:
    // Raised once per tick period.
    Engine::Event<> Tick;
    Engine::Ref<UI::Label> _clock;

    // Sets the time left and the tick period, then begins the countdown.
    void Init(float timeTillEnd_, float updatePeriod_) override;
    // Moves a running countdown to the new time; the label changes at its next tick.
    void UpdateTillEndTime(float timeTillEnd_, float updatePeriod_);
    // Stops the countdown and hides the timer.
    void StopTimer() override;
    void SetVisualValue(long value) override;

    // hh:mm:ss of the time of day `seconds` after midnight.
    static std::string Text(long seconds);

protected:
    void TickTimerAction() override;
};

}  // namespace Quornix::Store
