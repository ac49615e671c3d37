/*
 * Carries a task into a window through the show settings, runs it as the window's own coroutine
 * and reports its end through a shared event. Await wraps the task so that its value lands in an
 * outcome shared with the caller, then waits for that event or for the loss of its handler.
 * OnShow, RunWaiting and OnHide use waitingNow to tell a finished task from one cut short.
 */
#include "foundation/windows/WaitingWindow.h"

#include "foundation/windows/WindowManager.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/EventOnce.h"
#include "platform/engine/core/Log.h"
#include "platform/ui/TweenAlpha.h"

namespace Quornix::Foundation {

namespace {
struct WaitingWindowEvents {
    Engine::Event<> onEndWaiting;
};
}  // namespace

Engine::Event<>& WaitingWindow::OnEndWaiting() {
    return Engine::AppStatic<WaitingWindowEvents>::Get().onEndWaiting;
}

WaitingWindow* WaitingWindow::ShowWindow(Engine::Routine waiting, bool doFade) {
    WindowManager* manager = WindowManager::Instance();
    if (!manager) return nullptr;
    WindowShowSettings settings;
    // std::any needs a copyable value, so the routine travels behind a shared pointer.
    settings.windowData =
        WaitingWindowShowSettings{std::make_shared<Engine::Routine>(std::move(waiting)), doFade};
    return manager->ShowWindow<WaitingWindow>(&settings);
}

Engine::Task<bool> WaitingWindow::Await(Engine::Task<bool> waiting, bool doFade) {
    WindowManager* manager = WindowManager::Instance();
    if (!manager || !manager->GetWindowByType<WaitingWindow>()) {
        Engine::Log::Warning("[Windows] No waiting window; the task runs in its caller");
        const bool value = co_await std::move(waiting);
        co_return value;
    }
    struct Outcome {
        bool value = false;
        bool ended = false;
    };
    // Shared because the task runs on the window and may write its value after this caller is
    // gone.
    auto outcome = std::make_shared<Outcome>();
    // Added before the window shows, so it counts among the handlers of this wait and goes if it is cut off.
    Engine::Connection end = Engine::ConnectOnce(OnEndWaiting(), [outcome] { outcome->ended = true; });
    // Everything is passed as a parameter, which the coroutine keeps; captures would last only as
    // long as the lambda.
    auto carry = [](Engine::Task<bool> task, std::shared_ptr<Outcome> into) -> Engine::Routine {
        const bool value = co_await std::move(task);
        into->value = value;
    };
    if (!ShowWindow(carry(std::move(waiting), outcome), doFade)) {
        Engine::Log::Warning("[Windows] The waiting window was refused; the task is dropped");
        co_return false;
    }
    // OnHide removes the handler when the window closes early, so a lost connection ends the wait
    // and the result is false.
    co_await Engine::WaitUntil{[&] { return outcome->ended || !end.Connected(); }};
    co_return outcome->ended && outcome->value;
}

Engine::Task<bool> WaitingWindow::Await(Engine::Routine waiting, bool doFade) {
    auto done = [](Engine::Routine task) -> Engine::Task<bool> {
        co_await std::move(task);
        co_return true;
    };
    const bool ended = co_await Await(done(std::move(waiting)), doFade);
    co_return ended;
}

void WaitingWindow::Run(Engine::Component& owner, Engine::Routine waiting, bool doFade) {
    owner.StartCoroutine([](Engine::Routine task, bool fade) -> Engine::Routine {
        co_await Await(std::move(task), fade);
    }(std::move(waiting), doFade));
}

void WaitingWindow::OnShow(const std::any& windowData) {
    BaseWindow::OnShow(windowData);
    showWidget = true;
    enableBankButton = true;
    if (const auto* data = std::any_cast<WaitingWindowShowSettings>(&windowData)) {
        _waiting = data->waiting;
        if (data->doFade)
            if (UI::TweenAlpha* f = _fader.Get()) f->PlayForward();
    }
    // The list and the flag are set before the coroutine starts, since the task may end at once
    // and RunWaiting clears both. Handlers added later are not in the list and survive an early
    // close.
    handlersOfThisWait = OnEndWaiting().Ids();
    waitingNow = true;
    SetBackButtonEnabled(false);
    StartCoroutine(RunWaiting());
}

Engine::Routine WaitingWindow::RunWaiting() {
    std::shared_ptr<Engine::Routine> task = std::move(_waiting);
    if (task && task->Valid()) co_await std::move(*task);
    // Cleared before Hide so that OnHide takes the task as finished and keeps the handlers.
    waitingNow = false;
    handlersOfThisWait.clear();
    Hide();
    // Raised after hiding so that a handler can show this window again; the manager refuses one
    // that is still shown.
    if (OnEndWaiting().HasListeners()) OnEndWaiting().Invoke();
}

void WaitingWindow::OnHide() {
    if (UI::TweenAlpha* f = _fader.Get()) f->ResetToBeginning();
    if (waitingNow) {
        waitingNow = false;
        if (!handlersOfThisWait.empty())
            Engine::Log::Warning(
                "[Windows] The waiting window closed before its task ended; its end handlers are dropped");
        for (int id : handlersOfThisWait) OnEndWaiting().Remove(id);
    }
    handlersOfThisWait.clear();
    SetBackButtonEnabled(true);
    StopAllCoroutines();
    BaseWindow::OnHide();
}

}  // namespace Quornix::Foundation
