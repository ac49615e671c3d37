/*
 * Drives the label of a booster countdown on top of the generic timer: Init sets the range and
 * starts it, each tick writes the remaining time, and stopping hides the label.
 */
#include "store/bank/BoosterTimer.h"

#include <chrono>

#include "platform/engine/core/GameObject.h"

namespace Quornix::Store {

void BoosterTimer::Init(float timeTillEnd_, float visualUpdatePeriod) {
    Timer::Init(timeTillEnd_, visualUpdatePeriod);
    // The cast drops the fraction, so 90.7 seconds gives a maximum of 90, in the same whole
    // seconds that each tick shows.
    maxVisualValue = static_cast<long>(timeTillEnd_);
    Begin();
}

void BoosterTimer::TickTimerAction() {
    Timer::TickTimerAction();
    SetVisualValue(static_cast<long>(timeTillEnd));
}

void BoosterTimer::StopTimer() {
    Timer::StopTimer();
    if (UI::Label* label = timer.Get()) label->gameObject()->SetActive(false);
}

void BoosterTimer::SetVisualValue(long value) {
    if (UI::Label* label = timer.Get()) label->text = Text(value);
}

// Only the seconds get a leading zero: 3725 is 1 hour, 2 minutes and 5 seconds and gives "1:2:05".
std::string BoosterTimer::Text(long seconds) {
    using namespace std::chrono;
    const auto at = Foundation::VantrelDateTimeExtensions::FromUnixTime(seconds);
    const hh_mm_ss ofDay(floor<Foundation::TimeSpan>(at - floor<days>(at)));
    const auto second = ofDay.seconds().count();
    return std::to_string(ofDay.hours().count()) + ":" + std::to_string(ofDay.minutes().count()) + ":" +
           (second < 10 ? "0" : "") + std::to_string(second);
}

}  // namespace Quornix::Store
