/*
 * Drives the confirm and waiting windows through a real window manager, with clicks, the back key
 * and frames supplied by the tests. The fixture registers small window prefabs, creates the
 * manager from their paths and keeps pointers to the two windows, so state can be read after they
 * hide. Waiting tests hand a coroutine to the window and advance frames to see when it hides and
 * when its end event fires. That event is reached through a static call, so handlers left on it
 * could reach a later wait.
 */
#include <gtest/gtest.h>

#include <optional>

#include "foundation/windows/ConfirmWindow.h"
#include "foundation/windows/WaitingWindow.h"
#include "platform/engine/core/EventOnce.h"
#include "platform/engine/core/Task.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TweenAlpha.h"
#include "platform/ui/UICamera.h"
#include "tests/fixtures/windows/WindowFixture.h"

namespace Quornix::Testing {

using namespace Engine;

class DialogsTest : public ::testing::Test, protected WindowScene {
protected:
    void SetUp() override {
        // Captures the log so that a test can look for the warning about a wait closed before its
        // task ended.
        app.GetLog().StartCapture();
        RegisterWindow<Foundation::ConfirmWindow>(
            "Windows/Confirm", {0}, [](GameObject& go, Foundation::ConfirmWindow& w) {
                auto label = [&](const char* name) {
                    GameObject* child = GameObject::Create(name);
                    child->transform()->SetParent(go.transform(), false);
                    return child;
                };
                w._header = label("Header")->AddComponent<UI::Label>();
                GameObject* yes = label("Yes");
                w.yesButton = yes->AddComponent<UI::Button>();
                w._yesButtonText = yes->AddComponent<UI::Label>();
                // Differs from the text the tests pass in, so a label that was never written would
                // be noticed.
                w._yesButtonText->text = "OK";
                w.noButton = label("No")->AddComponent<UI::Button>();
            });
        RegisterWindow<Foundation::WaitingWindow>("Windows/Waiting", {0},
                                                  [](GameObject& go, Foundation::WaitingWindow& w) {
                                                      auto* fader = go.AddComponent<UI::TweenAlpha>();
                                                      fader->from = 0;
                                                      fader->to = 1;
                                                      w._fader = fader;
                                                  });
        RegisterWindow<FirstWindow>("Windows/First", {0});
        // Comes after the registrations and names the same paths. The lookups below depend on the
        // manager being there.
        CreateManager({"Windows/Confirm", "Windows/Waiting", "Windows/First"});
        // Click goes through the main UICamera, so without this object no button could be pressed.
        GameObject::Create("UICamera")->AddComponent<UI::UICamera>();
        confirm = manager->GetWindowByType<Foundation::ConfirmWindow>();
        waiting = manager->GetWindowByType<Foundation::WaitingWindow>();
    }
    // A failed ASSERT_TRUE leaves just this helper, and the calling test carries on to its own
    // checks.
    void Click(const Engine::Ref<UI::Button>& b) {
        ASSERT_TRUE(UI::UICamera::Main()->Click(b->gameObject()));
    }

    Foundation::ConfirmWindow* confirm = nullptr;
    Foundation::WaitingWindow* waiting = nullptr;
};

TEST_F(DialogsTest, ConfirmRunsTheChosenCallbackThenCloses) {
    int yes = 0, no = 0;
    ASSERT_TRUE(Foundation::ConfirmWindow::ShowWindow(
        "Quit?", [&] { ++yes; }, [&] { ++no; }, "Yes please"));
    EXPECT_EQ(confirm->_header->text, "Quit?");
    EXPECT_EQ(confirm->_yesButtonText->text, "Yes please");
    EXPECT_FALSE(confirm->showWidget);
    Click(confirm->yesButton);
    EXPECT_EQ(yes, 1);
    EXPECT_EQ(no, 0);
    EXPECT_FALSE(confirm->isShown);

    // No yes text: the label keeps the last one. No "no" callback: the button just closes.
    Foundation::ConfirmWindow::ShowWindow(
        "Again?", [&] { ++yes; }, nullptr);
    // A call without a yes text does not bring back the prefab's "OK", so callers sharing this
    // window see the text of the call before.
    EXPECT_EQ(confirm->_yesButtonText->text, "Yes please");
    Click(confirm->noButton);
    EXPECT_EQ(yes, 1);
    EXPECT_FALSE(confirm->isShown);

    Foundation::ConfirmWindow::ShowWindow("Hide by class", nullptr, nullptr);
    Foundation::ConfirmWindow::HideWindow();
    EXPECT_FALSE(confirm->isShown);
}

// The counter is raised after the last frame, so a routine stopped early leaves it unchanged. It
// is passed by pointer and must outlive the routine.
Routine WaitFrames(int frames, int* done) {
    for (int i = 0; i < frames; ++i) co_await NextFrame{};
    ++*done;
}

TEST_F(DialogsTest, WaitingRunsItsTaskThenHidesThenRaisesTheEndEvent) {
    int taskDone = 0, ended = 0;
    bool shownWhenEnded = true;
    auto& event = Foundation::WaitingWindow::OnEndWaiting();
    // Held in an optional so that the connection can be dropped by hand before the check for
    // leftover listeners. It is made before ShowWindow, because a task may end within that call.
    std::optional<Connection> once = ConnectOnce(event, [&] {
        ++ended;
        shownWhenEnded = waiting->isShown;
    });
    ASSERT_TRUE(Foundation::WaitingWindow::ShowWindow(WaitFrames(3, &taskDone), true));
    EXPECT_TRUE(waiting->showWidget);
    EXPECT_TRUE(waiting->enableBankButton);
    EXPECT_TRUE(waiting->_fader->Enabled()) << "the fade plays";
    // Two frames are too few for a three-frame task, and two more take it past its end.
    app.Run(2, Frame);
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(waiting->isShown);
    app.Run(2, Frame);
    EXPECT_EQ(taskDone, 1);
    EXPECT_EQ(ended, 1);
    // The handler recorded the window's state when it was called, so this proves that hiding comes
    // before the event.
    EXPECT_FALSE(shownWhenEnded);
    once.reset();
    EXPECT_FALSE(event.HasListeners());
    EXPECT_FLOAT_EQ(waiting->_fader->TweenFactor(), 0.0f) << "hiding resets the fade";
}

Task<bool> AnswerAfter(int frames, bool answer) {
    for (int i = 0; i < frames; ++i) co_await NextFrame{};
    co_return answer;
}

// The caller of Await learns the task's answer once the window has closed, and false when the window was
// closed first; the waiting window hosts the task, so it is shown for as long as the task runs.
TEST_F(DialogsTest, AnAwaitedWaitGivesTheTasksAnswerOnceTheWindowHasClosed) {
    struct Case {
        const char* name;
        bool answer;
        bool closeEarly;
        std::optional<bool> expected;
    };
    const Case cases[] = {
        {"a yes", true, false, true},
        {"a no", false, false, false},
        {"cut off", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<bool> got;
        bool shownWhenAnswered = true;
        // The lambda captures nothing and takes what it needs as parameters, since those are kept
        // in the coroutine frame. Captures would live in the temporary lambda object, which is
        // gone once this statement ends, while the routine is still waiting.
        manager->StartCoroutine([](Task<bool> task, std::optional<bool>* into, bool* shown,
                                   Foundation::WaitingWindow* window) -> Routine {
            const bool value = co_await Foundation::WaitingWindow::Await(std::move(task));
            *shown = window->isShown;
            *into = value;
        }(AnswerAfter(3, c.answer), &got, &shownWhenAnswered, waiting));
        // No frame has run yet, so the coroutine must have got as far as showing the window inside
        // StartCoroutine.
        EXPECT_TRUE(waiting->isShown);
        if (c.closeEarly) manager->HideWindow(waiting);
        // Six frames are more than the task's three, so a missing answer would not be for lack of
        // time.
        app.Run(6, Frame);
        EXPECT_EQ(got, c.expected);
        EXPECT_FALSE(shownWhenAnswered);
        EXPECT_FALSE(Foundation::WaitingWindow::OnEndWaiting().HasListeners());
    }
}

TEST_F(DialogsTest, TheBackKeyDoesNotCutAWaitShort) {
    int taskDone = 0, ended = 0;
    auto& event = Foundation::WaitingWindow::OnEndWaiting();
    // The id is kept so that the handler can be removed at the end of the test, as it refers to a
    // local variable.
    int id = event.Add([&] { ++ended; });
    Foundation::WaitingWindow::ShowWindow(WaitFrames(10, &taskDone), true);
    // Pressed while the ten-frame task is still running, which is when the window must ignore it.
    PressBack();
    EXPECT_TRUE(waiting->isShown);
    app.Run(10, Frame);
    EXPECT_EQ(taskDone, 1);
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(waiting->isBackButtonEnabled()) << "the back key works again once the task is over";
    event.Remove(id);
}

TEST_F(DialogsTest, AWaitClosedEarlyDropsItsHandlersSoALaterWaitDoesNotFireThem) {
    int taskDone = 0, firstHandler = 0, secondHandler = 0;
    auto& event = Foundation::WaitingWindow::OnEndWaiting();
    // No id is kept, because closing the window early is expected to remove this handler.
    event.Add([&] { ++firstHandler; });
    Foundation::WaitingWindow::ShowWindow(WaitFrames(10, &taskDone), true);
    manager->HideWindow(waiting);
    // Longer than the ten frames the task needs, so a count of zero means it was stopped and not
    // merely unfinished.
    app.Run(12, Frame);
    EXPECT_EQ(taskDone, 0) << "the task stops with the window";
    EXPECT_EQ(firstHandler, 0);
    EXPECT_FALSE(event.HasListeners());
    EXPECT_TRUE(app.GetLog().Contains(LogLevel::Warning, "closed before its task ended"));

    int id = event.Add([&] { ++secondHandler; });
    // A fresh wait that does reach its end fires the event, which would expose a handler left over
    // from the first wait.
    Foundation::WaitingWindow::ShowWindow(WaitFrames(1, &taskDone), true);
    app.Run(3, Frame);
    EXPECT_EQ(firstHandler, 0);
    EXPECT_EQ(secondHandler, 1);
    event.Remove(id);
}

TEST_F(DialogsTest, ATaskThatEndsAtOnceClosesTheWindowWithinShow) {
    int ended = 0;
    auto& event = Foundation::WaitingWindow::OnEndWaiting();
    int id = event.Add([&] { ++ended; });
    std::vector<Foundation::BaseWindow*> raised;
    // Records the windows in the order they become visible, so the last entry shows which one came
    // to the front after the wait closed.
    manager->OnSomeWindowVisible.Add([&](Foundation::BaseWindow* w) { raised.push_back(w); });
    manager->ShowWindow<FirstWindow>();
    // An empty Routine has nothing left to run, so showing, hiding and the end event all happen
    // within this call and no frame is needed. The window shown before it must then be on top
    // again.
    Foundation::WaitingWindow::ShowWindow(Routine{}, true);
    EXPECT_FALSE(waiting->isShown);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(manager->TopWindow(), manager->GetWindowByType<FirstWindow>());
    EXPECT_EQ(raised.back(), manager->GetWindowByType<FirstWindow>());
    event.Remove(id);
}

}  // namespace Quornix::Testing
