/*
 * Fetches the next maintenance time, works out the seconds left and, if there are any, starts the
 * timer and plays the tween forward; Hide plays it backward. Start has to save the tween's curve
 * before anything else, because Hide overwrites it and ShowWidget puts the saved one back.
 */
#include "data/ServerMaintenanceWidget.h"

#include <cmath>

#include "backend/client/CallResult.h"
#include "backend/client/ServerAPI.h"
#include "foundation/util/VantrelDateTimeExtensions.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/Time.h"

namespace Quornix::Data {

namespace Nv = VantrelLab::Nivorn;

void ServerMaintenanceWidget::Start() {
    if (auto* tween = _tweenPosition.Get()) _defaultCurve = tween->animationCurve;
    StartCoroutine(GetServerInfo());
}

void ServerMaintenanceWidget::CheckForServerWorking() {
    StartCoroutine(GetServerInfo());
}

Engine::Routine ServerMaintenanceWidget::GetServerInfo() {
    const auto reply = co_await Nv::Client::SendAndWait(
        {"[Data] "}, [] { return Nv::Client::ServerAPI::Announcement().GetServerMaintenanceTime(); });
    // A failed request or a null record ends the query silently and leaves the widget as it was.
    if (!reply.Data() || !*reply.Data()) co_return;
    const auto moment = (*reply.Data())->NextServerMaintenanceTime;
    // Integer division drops the part below a second: 90500 ms become 90 s.
    ShowServerWorkingWindowIfNeed(moment.ToUnixMilliseconds() / 1000);
}

void ServerMaintenanceWidget::ShowServerWorkingWindowIfNeed(std::int64_t timeNextWork) {
    // The device's local wall-clock reading, counted as if it were universal time.
    const auto local = Engine::Application::Require().GetClock().LocalNow();
    const std::int64_t now =
        std::chrono::duration_cast<std::chrono::seconds>(local.time_since_epoch()).count();
    const std::int64_t timeLeft = timeNextWork - now;
    // A moment of 1000 against a reading of 400 starts a countdown of 600 seconds; a moment equal
    // to the reading or before it shows nothing.
    if (timeLeft > 0) ShowWidget(timeLeft);
}

void ServerMaintenanceWidget::ShowWidget(std::int64_t timeDiff) {
    if (auto* timer = _timer.Get()) timer->Init(static_cast<float>(timeDiff), 1);
    if (auto* tween = _tweenPosition.Get()) {
        tween->animationCurve = _defaultCurve;
        tween->PlayForward();
    }
}

void ServerMaintenanceWidget::Hide() {
    auto* tween = _tweenPosition.Get();
    if (!tween) return;
    tween->duration = HideDuration;
    // Ease in and out from (0, 0) to (1, 1).
    tween->animationCurve = [](float t) { return t * t * (3 - 2 * t); };
    tween->PlayReverse();
}

}  // namespace Quornix::Data
