#pragma once
#include <cmath>
#include <cstdint>

#include "foundation/timers/Timer.h"
#include "foundation/util/VantrelDateTimeExtensions.h"
#include "platform/engine/core/Object.h"
#include "platform/ui/Label.h"

namespace Quornix::Store {

// A countdown of whole seconds shown as hh:mm:ss. So far what the maintenance widget needs; the chest
// slots extend it with their own work.
class ChestTimer : public Foundation::Timer<float> {
public:
    Engine::Ref<UI::Label> label;

    // Sets the time left and the display period and begins the countdown (a running one restarts).
    void Init(float timeTillEnd_, float visualUpdatePeriod) override {
        StopTimer();
        Timer::Init(timeTillEnd_, visualUpdatePeriod);
        maxVisualValue = timeTillEnd_;
        Begin();
    }
    void SetVisualValue(float value) override {
        if (UI::Label* l = label.Get()) l->text = Text(value);
    }
    // The time of day of `seconds` left, each part two digits.
    static std::string Text(float seconds) {
        const auto whole = static_cast<std::int64_t>(std::ceil(std::max(0.0f, seconds)));
        auto two = [](std::int64_t v) { return (v < 10 ? "0" : "") + std::to_string(v); };
        return two(whole / 3600 % 24) + ":" + two(whole / 60 % 60) + ":" + two(whole % 60);
    }

protected:
    void TickTimerAction() override { SetVisualValue(timeTillEnd); }
};

}  // namespace Quornix::Store
