/*
 * Shows the time counted by the base Timer as a fill or as text, the image taking precedence when
 * both are set. Init draws the text's first value before Begin, ticks redraw from timeTillEnd, and
 * stopping or ending hides the object.
 */
#include "battle/ui/RespawnPlayerTimer.h"

#include <cmath>
#include <string>

#include "battle/UIRootGame.h"

namespace Quornix::Battle {

namespace {
std::string WholeSeconds(double seconds) {
    return std::to_string(static_cast<long long>(seconds));
}
}  // namespace

void RespawnPlayerTimer::Init(float length, float updatePeriod) {
    if (IsRunning()) StopTimer();
    Timer::Init(length, updatePeriod);
    if (timerImage) {
        maxVisualValue = 1;
        _startTime = length;
    } else if (timerText) {
        // Infinity and NaN show as 0, because converting them to an integer is undefined. A length
        // of 4.9 starts as 4, since the fraction is cut here, whereas ticks round.
        timerText->text = WholeSeconds(std::isfinite(length) ? std::trunc(length) : 0);
    }
    Begin();
}

void RespawnPlayerTimer::StopTimer() {
    Timer::StopTimer();
    gameObject()->SetActive(false);
}

Engine::Component* RespawnPlayerTimer::CountdownHost() const {
    return UIRootGame::Instance();
}

void RespawnPlayerTimer::SetVisualValue(float value) {
    if (timerImage)
        timerImage->SetFillAmount(value);
    else if (timerText)
        timerText->text = WholeSeconds(std::isfinite(value) ? std::trunc(value) : 0);
}

void RespawnPlayerTimer::TickTimerAction() {
    // A last tick that overshoots zero must not show negative time.
    const float remaining = timeTillEnd < 0 ? 0 : timeTillEnd;
    if (timerImage) {
        // With a start time of 10 and 4 seconds left the fill is 0.4; a start time of 0 gives 0
        // instead of dividing by it.
        timerImage->SetFillAmount(_startTime > 0 ? remaining / _startTime : 0);
    } else if (timerText) {
        // Halves go to the even second.
        timerText->text = WholeSeconds(std::nearbyint(static_cast<double>(remaining)));
    }
}

void RespawnPlayerTimer::EndTimer() {
    Timer::EndTimer();
    if (gameObject()) gameObject()->SetActive(false);
}

}  // namespace Quornix::Battle
