#include "foundation/windows/WaitingWindow.h"

#include "foundation/windows/WindowManager.h"
#include "platform/engine/core/Application.h"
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
    settings.windowData =
        WaitingWindowShowSettings{std::make_shared<Engine::Routine>(std::move(waiting)), doFade};
    return manager->ShowWindow<WaitingWindow>(&settings);
}

void WaitingWindow::Run(Engine::Component& owner, Engine::Routine waiting, std::function<void()> then,
                        bool doFade) {
    WindowManager* manager = WindowManager::Instance();
    if (!manager || !manager->GetWindowByType<WaitingWindow>()) {
        Engine::Log::Warning("[Windows] No waiting window; the task runs on '" + owner.Name() + "'");
        owner.StartCoroutine([](Engine::Routine inner, std::function<void()> next) -> Engine::Routine {
            co_await std::move(inner);
            if (next) next();
        }(std::move(waiting), std::move(then)));
        return;
    }
    auto id = std::make_shared<int>(0);
    *id = OnEndWaiting().Add([id, then = std::move(then)] {
        OnEndWaiting().Remove(*id);
        if (then) then();
    });
    if (!ShowWindow(std::move(waiting), doFade)) {
        OnEndWaiting().Remove(*id);
        Engine::Log::Warning("[Windows] The waiting window was refused; the task is dropped");
    }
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
    handlersOfThisWait = OnEndWaiting().Ids();
    waitingNow = true;
    SetBackButtonEnabled(false);
    StartCoroutine(RunWaiting());
}

Engine::Routine WaitingWindow::RunWaiting() {
    std::shared_ptr<Engine::Routine> task = std::move(_waiting);
    if (task && task->Valid()) co_await std::move(*task);
    waitingNow = false;
    handlersOfThisWait.clear();
    Hide();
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
