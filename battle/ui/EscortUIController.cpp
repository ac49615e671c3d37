/*
 * Turns payload progress into two bar fills and a bomb position, and seconds into the timer text.
 * Start places the divider, and both fill methods then derive the bomb's x from where the divider
 * stands, so moving it changes both halves. Missing parts are skipped.
 */
#include "battle/ui/EscortUIController.h"

#include <cmath>
#include <cstdio>

namespace Quornix::Battle {

void EscortUIController::Start() {
    // Maps the factor 0..1 onto x from -100 to 100: 0.5 gives 0, 0.75 gives 50.
    if (auto* divider = _divider.Get())
        divider->transform()->SetLocalPosition({StartCheckPointFactorEMC * 200 - 100, -10, 0});
    PlaceBomb(-98);
}

// The divider's x in the bar's own frame, the frame the bomb is placed in.
float EscortUIController::DividerX() const {
    const Engine::GameObject* divider = _divider.Get();
    return divider ? divider->transform()->LocalPosition().x : 0;
}

void EscortUIController::PlaceBomb(float x) {
    if (auto* bomb = _bomb.Get()) bomb->transform()->SetLocalPosition({x, 10, 0});
}

void EscortUIController::FillBeforePoint(float fill) {
    if (auto* first = _firstFill.Get()) first->SetFillAmount(fill);
    const float filled = _firstFill ? _firstFill->fillAmount : 0;
    // With the divider at 0 the span is 98, so half a fill puts the bomb at -49 and a full one at
    // 0, on the divider.
    PlaceBomb(std::fabs(-98 - DividerX()) * filled - 98);
}

void EscortUIController::FillAfterPoint(float fill) {
    if (auto* first = _firstFill.Get()) first->SetFillAmount(1);
    if (auto* second = _secondFill.Get()) second->SetFillAmount(fill);
    const float filled = _secondFill ? _secondFill->fillAmount : 0;
    const float d = DividerX();
    // With the divider at 0 the span is 95, so the bomb goes from 5 to 100.
    PlaceBomb(std::fabs(d + 10 - 105) * filled + d + 5);
}

std::string EscortUIController::FormatBattleTime(float seconds) {
    const double whole = std::isfinite(seconds) ? std::trunc(static_cast<double>(seconds)) : 0;
    // Clamped so that the conversion stays defined; a timer run past zero shows 0 : 00.
    const long long n = static_cast<long long>(std::fmax(0.0, std::fmin(1e15, whole)));
    // For example, 3725 seconds are 62 minutes, which leave 2 after the modulo, and 5 seconds: "2
    // : 05".
    const long long minutes = (n / 60) % 60;
    const long long rest = n % 60;
    char text[64];
    std::snprintf(text, sizeof text, "%lld : %02lld", minutes, rest);
    return text;
}

void EscortUIController::SetBattleTime(float seconds) {
    if (auto* label = TimerLabel.Get()) label->text = FormatBattleTime(seconds);
}

void EscortUIController::SetBattleTimeActive(bool value) {
    if (auto* label = TimerLabel.Get()) label->gameObject()->SetActive(value);
}

void EscortUIController::SetShowingPauseButton(bool value) {
    if (auto* button = _pauseButton.Get()) button->SetActive(value);
}

void EscortUIController::SetShowingProgress(bool value) {
    for (auto* part : {_progress.Get(), _bomb.Get(), _divider.Get()})
        if (part) part->SetActive(value);
}

}  // namespace Quornix::Battle
