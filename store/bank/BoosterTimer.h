#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "foundation/timers/Timer.h"
#include "foundation/util/VantrelDateTimeExtensions.h"
#include "platform/engine/core/Object.h"
#include "platform/ui/Label.h"

namespace Quornix::Store {

// The countdown of a booster card: the time left as hours, minutes and seconds of the day.
class BoosterTimer : public Foundation::Timer<long> {
public:
    Engine::Ref<UI::Label> someText, timer;
    std::function<void()> OnUpdate = [] {};
    std::function<void()> OnBlockBuy = [] {};
    int _newBoosterUpdateDelayInSeconds = 0;
    Foundation::TimeSpan _timeUntilBoostrChange{};
    std::string _textColorCode = "[A6DDF9FF]";
    std::string _changeAfterLocalize, _updatingLocalize;
    Foundation::DateTime a{}, b{};
    Engine::Ref<UI::Label> _clock;

    // Sets the time left and the label's update period, then begins the countdown.
    void Init(float timeTillEnd_, float visualUpdatePeriod) override;
    // Stops the countdown and hides the timer label.
    void StopTimer() override;
    void SetVisualValue(long value) override;

    // "h:m:ss" of the time of day `seconds` after 1970-01-01 UTC, hour and minute unpadded.
    static std::string Text(long seconds);

protected:
    void TickTimerAction() override;
};

}  // namespace Quornix::Store
