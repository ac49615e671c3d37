#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "foundation/windows/BaseWindow.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Routine.h"

namespace Quornix::UI {
class TweenAlpha;
}

namespace Quornix::Foundation {

// A modal window that runs one task, then closes itself and raises OnEndWaiting.
// Callers add a handler to OnEndWaiting before they show the window; the handler removes itself when it runs.
// While the task runs the back key does not close the window, so a task is never cut off by it. When the
// window is closed some other way before its task ends, the task stops, OnEndWaiting is not raised, and
// the handlers that were waiting for this task are removed (with a warning), so none of them fires for a
// later wait.
class WaitingWindow : public BaseWindow {
public:
    struct WaitingWindowShowSettings {
        std::shared_ptr<Engine::Routine> waiting;
        bool doFade = true;
    };

    Engine::Ref<UI::TweenAlpha> _fader;

    static WaitingWindow* ShowWindow(Engine::Routine waiting, bool doFade);
    static Engine::Event<>& OnEndWaiting();
    // Runs `waiting` behind the window, then `then` once, from a handler that removes itself first.
    // Without a waiting window the routine runs on `owner` and `then` follows it there.
    static void Run(Engine::Component& owner, Engine::Routine waiting, std::function<void()> then,
                    bool doFade = true);

    bool IsWaiting() const { return waitingNow; }
    void OnShow(const std::any& windowData) override;
    void OnHide() override;

private:
    Engine::Routine RunWaiting();

    std::shared_ptr<Engine::Routine> _waiting;
    std::vector<int> handlersOfThisWait;
    bool waitingNow = false;
};

}  // namespace Quornix::Foundation
