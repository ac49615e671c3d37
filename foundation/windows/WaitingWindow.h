#pragma once
#include <memory>
#include <vector>

#include "foundation/windows/BaseWindow.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Routine.h"
#include "platform/engine/core/Task.h"

namespace Quornix::UI {
class TweenAlpha;
}

namespace Quornix::Foundation {

// A modal window that runs one task, then closes itself and raises OnEndWaiting.
// Await shows the window and gives its caller the task's outcome once the window has closed. While the
// task runs the back key does not close the window, so a task is never cut off by it. When the window is
// closed some other way before its task ends, the task stops, OnEndWaiting is not raised, and the handlers
// that were waiting for this task are removed (with a warning), so none of them fires for a later wait.
class WaitingWindow : public BaseWindow {
public:
    struct WaitingWindowShowSettings {
        std::shared_ptr<Engine::Routine> waiting;
        bool doFade = true;
    };

    Engine::Ref<UI::TweenAlpha> _fader;

    static WaitingWindow* ShowWindow(Engine::Routine waiting, bool doFade);
    static Engine::Event<>& OnEndWaiting();
    // Runs `waiting` behind the window and gives its value once the window has closed after it; false
    // when the window closed before the task ended or refused to show. The task runs on the window, so it
    // goes on when the caller stops waiting. Without a waiting window it runs in the caller.
    static Engine::Task<bool> Await(Engine::Task<bool> waiting, bool doFade = true);
    // The same for a task without a value: true once it ended behind the window.
    static Engine::Task<bool> Await(Engine::Routine waiting, bool doFade = true);
    // Runs `waiting` behind the window for a caller that needs no outcome; `owner` waits for the window.
    static void Run(Engine::Component& owner, Engine::Routine waiting, bool doFade = true);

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
