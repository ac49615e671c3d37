/*
 * Adapts the general timer to a clock label: each tick raises Tick, then writes the time left in
 * whole seconds. Init stops a running countdown through the base class, because this class's own
 * StopTimer would also hide the object.
 */
#include "store/chests/ChestTimer.h"

#include "platform/engine/core/GameObject.h"

namespace Quornix::Store {

void ChestTimer::Init(float timeTillEnd_, float updatePeriod_) {
    // One countdown per timer: a running one gives way to the new one.
    if (IsRunning()) Timer::StopTimer();
    UpdateTillEndTime(timeTillEnd_, updatePeriod_);
    Begin();
}

void ChestTimer::UpdateTillEndTime(float timeTillEnd_, float updatePeriod_) {
    Timer::Init(timeTillEnd_, updatePeriod_);
    maxVisualValue = static_cast<long>(timeTillEnd_);
}

void ChestTimer::StopTimer() {
    Timer::StopTimer();
    gameObject()->SetActive(false);
}

void ChestTimer::TickTimerAction() {
    Tick.Invoke();
    SetVisualValue(static_cast<long>(timeTillEnd));
}

void ChestTimer::SetVisualValue(long value) {
    if (UI::Label* label = _clock.Get()) label->text = Text(value);
}

std::string ChestTimer::Text(long seconds) {
    constexpr long kDay = 24 * 60 * 60;
    // The second modulo brings negative input into range: -1 becomes 86399, shown as 23:59:59. A
    // value of 90061 loses its whole day and shows 01:01:01.
    const long ofDay = ((seconds % kDay) + kDay) % kDay;
    const auto two = [](long v) {
        std::string text = v < 10 ? "0" : "";
        text += std::to_string(v);
        return text;
    };
    return two(ofDay / 3600) + ":" + two(ofDay / 60 % 60) + ":" + two(ofDay % 60);
}

}  // namespace Quornix::Store
