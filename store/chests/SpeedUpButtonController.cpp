/*
 * Locks the advert button behind a short countdown and afterwards leaves it clickable only while
 * an advert is ready. StartTimer shows the clock and starts the timer, whose end event leads
 * through OnEndTimer to HideTimer, where the button is judged anew. Outside a countdown the
 * connection check's event switches the button as well.
 */
#include "store/chests/SpeedUpButtonController.h"

#include <cmath>

#include "foundation/util/ConnectionState.h"
#include "platform/engine/core/GameObject.h"
#include "store/StoreSeams.h"
#include "store/chests/ChestTimer.h"

namespace Quornix::Store {

void SpeedUpButtonTimer::Init(float timeTillEnd_, float updatePeriod_) {
    Timer::Init(timeTillEnd_, updatePeriod_);
    maxVisualValue = timeTillEnd_;
    // A timer that is already counting takes the new values without a second Begin.
    if (!IsRunning()) Begin();
}

void SpeedUpButtonTimer::StopTimer() {
    Timer::StopTimer();
    gameObject()->SetActive(false);
}

void SpeedUpButtonTimer::TickTimerAction() {
    Tick.Invoke();
    // Rounding comes first because SetVisualValue cuts the fraction off: 2.98 would otherwise show
    // as 2 seconds.
    SetVisualValue(std::nearbyint(timeTillEnd));
}

void SpeedUpButtonTimer::SetVisualValue(float value) {
    if (UI::Label* label = _clock.Get()) label->text = ChestTimer::Text(static_cast<long>(value));
}

void SpeedUpButtonController::Start() {
    ShowTimer();
    // The result is dropped on purpose: the call is made to start the advert services early if
    // nothing is ready yet.
    IsAdvertisingAvailable();
    pingHandler = Foundation::ConnectionState::Current().OnCheckForPing.Connect(
        [this](bool connected) { DisableButtonWhenInternetProblem(connected); });
}

void SpeedUpButtonController::OnDestroy() {
    pingHandler.Disconnect();
    endHandler.Disconnect();
}

bool SpeedUpButtonController::IsCountingDown() const {
    const SpeedUpButtonTimer* timer = _timer.Get();
    return timer && timer->IsActiveAndEnabled();
}

void SpeedUpButtonController::ShowTimer() {
    SetButtonState(false);
    if (SpeedUpButtonTimer* timer = _timer.Get()) timer->SetEnabled(true);
    if (UI::Sprite* icon = _icon.Get()) icon->gameObject()->SetActive(false);
    if (UI::Label* text = _text.Get()) text->gameObject()->SetActive(false);
}

void SpeedUpButtonController::HideTimer() {
    SetButtonState(IsAdvertisingAvailable());
    if (SpeedUpButtonTimer* timer = _timer.Get()) timer->SetEnabled(false);
    if (UI::Sprite* icon = _icon.Get()) icon->gameObject()->SetActive(true);
    if (UI::Label* text = _text.Get()) text->gameObject()->SetActive(true);
}

void SpeedUpButtonController::StartTimer() {
    if (!IsActiveAndEnabled()) return;
    ShowTimer();
    SpeedUpButtonTimer* timer = _timer.Get();
    if (!timer) return;
    timer->Init(static_cast<float>(AvailibleAdvertisingButtonInterval), 1);
    endHandler = timer->OnEndTimer.Connect([this] { OnEndTimer(); });
}

void SpeedUpButtonController::OnEndTimer() {
    endHandler.Disconnect();
    if (SpeedUpButtonTimer* timer = _timer.Get()) timer->StopTimer();
    HideTimer();
}

void SpeedUpButtonController::OnClick() {
    SetButtonState(false);
}

void SpeedUpButtonController::DisableButtonWhenInternetProblem(bool connected) {
    // A good connection must not unlock the button early; HideTimer checks for an advert anyway
    // when the countdown ends.
    if (IsCountingDown()) return;
    // Without a connection the advert check is skipped, so it does not start the services either.
    SetButtonState(connected && IsAdvertisingAvailable());
}

// Asks twice, since starting the services may make an advert ready at once. A failed first check
// leaves the button disabled even when the second succeeds, so callers that want it enabled set
// the state afterwards.
bool SpeedUpButtonController::IsAdvertisingAvailable() {
    const StoreSeams& seams = StoreSeams::Current();
    const auto ready = [&] { return seams.isAdReady && seams.isAdReady(); };
    if (ready()) return true;
    SetButtonState(false);
    // While no advert is ready each check starts the services again.
    if (seams.initAdServices) seams.initAdServices();
    return ready();
}

void SpeedUpButtonController::SetButtonState(bool state) {
    UI::Button* button = _button.Get();
    if (!button) return;
    button->SetIsEnabled(state);
    button->SetState(state ? UI::Button::State::Normal : UI::Button::State::Disabled, true);
}

}  // namespace Quornix::Store
