/*
 * Steps a countdown timer frame by frame and records on which steps its hooks run. The countdown
 * runs as a routine on a shared ticker object and not on the timer's own object, so hiding the
 * timer does not pause it. Further tests destroy the timer or the ticker, or change the scene, and
 * check what is left running. TimerScene creates the ticker before the timer and settles the frame
 * time before a countdown begins.
 */
#include <gtest/gtest.h>

#include "foundation/start/CoroutineTicker.h"
#include "foundation/timers/Timer.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Time.h"

namespace Quornix::Testing {
using namespace Quornix::Engine;

// Counts the routine's steps and notes on which steps the hooks ran.
class CountingTimer : public Foundation::Timer<float> {
public:
    // Moved on by the test and not by the timer; the hooks just note its present value.
    int step = 0;
    std::vector<int> ticks;
    int endedOn = 0;
    float shown = -1;
    void SetVisualValue(float v) override { shown = v; }

protected:
    void TickTimerAction() override { ticks.push_back(step); }
    void EndTimer() override {
        endedOn = step;
        Timer::EndTimer();
    }
};

struct TimerScene {
    Application app;
    CountingTimer* timer = nullptr;
    TimerScene() {
        Foundation::CoroutineTicker::Ensure();
        timer = GameObject::Create("Timer")->AddComponent<CountingTimer>();
        // The first step of a countdown runs inside Begin, before another frame passes, so the
        // frame time must already be 0.25 by then.
        app.Step(0.25);  // frame time 0.25 from now on
    }
    // One frame; the step counter moves first so the hooks see the routine's step number.
    void Frame() {
        ++timer->step;
        app.Step(0.25);
    }
};

TEST(TimerTest, TicksOncePerPeriodAndEndsTheStepAfterTheTimeRunsOut) {
    TimerScene s;
    int ended = 0;
    s.timer->OnEndTimer.Add([&] { ++ended; });
    s.timer->maxVisualValue = 3;
    s.timer->Init(3, 1);
    s.timer->step = 1;
    s.timer->Begin();  // step 1 runs inside Begin
    EXPECT_TRUE(s.timer->IsRunning());
    EXPECT_FLOAT_EQ(s.timer->shown, 3);
    while (s.timer->IsRunning() && s.timer->step < 40) s.Frame();
    // At 0.25 s a step, a period of 1 s is four steps, with the one inside Begin counted as step
    // 1. The 3 s are used up on step 12, and the routine ends on its next step, 13.
    EXPECT_EQ(s.timer->ticks, (std::vector<int>{4, 8, 12}));
    EXPECT_EQ(s.timer->endedOn, 13);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(s.timer->IsRunning());
}

TEST(TimerTest, EndsWithinBeginWhenNoTimeIsLeftAndRaisingWithoutListenersIsSafe) {
    TimerScene s;
    s.timer->maxVisualValue = 9;
    s.timer->Init(0, 1);
    s.timer->Begin();
    EXPECT_EQ(s.timer->endedOn, 0);
    // The full value is still shown, although the countdown ends in the same call.
    EXPECT_FLOAT_EQ(s.timer->shown, 9);
    EXPECT_FALSE(s.timer->IsRunning());
}

TEST(TimerTest, RunsWhileItsObjectIsHiddenAndStopsWithoutItsEndHook) {
    TimerScene s;
    s.timer->SetTimerVisible(false);
    EXPECT_TRUE(s.timer->gameObject()->ActiveSelf()) << "not running: visibility is left alone";
    s.timer->Init(1, 1);
    s.timer->Begin();
    s.timer->SetTimerVisible(false);
    EXPECT_FALSE(s.timer->gameObject()->ActiveSelf());
    s.Frame();
    EXPECT_LT(s.timer->timeTillEnd, 0.8f) << "counts on the host while hidden";
    s.timer->StopTimer();
    // Ten frames are 2.5 s, well past the 1 s countdown, so an end hook that still ran would have
    // noted its step.
    for (int i = 0; i < 10; ++i) s.Frame();
    EXPECT_EQ(s.timer->endedOn, 0);
}

TEST(TimerTest, DestroyingTheHostEndsTheCountdownWithoutItsEndHook) {
    TimerScene s;
    s.timer->Init(1, 1);
    s.timer->Begin();
    Object::Destroy(Foundation::CoroutineTicker::Instance()->gameObject());
    for (int i = 0; i < 10; ++i) s.Frame();
    EXPECT_EQ(s.timer->endedOn, 0);
    // Once the ticker is destroyed the accessor gives null, so its result has to be checked.
    EXPECT_EQ(Foundation::CoroutineTicker::Instance(), nullptr);
}

TEST(TimerTest, ADestroyedTimerEndsItsCountdownQuietly) {
    TimerScene s;
    s.timer->Init(1, 1);
    s.timer->Begin();
    Object::Destroy(s.timer->gameObject());
    // Frame() would write to the destroyed timer's step counter, so the application is run
    // directly.
    s.app.Run(10, 0.25);
    // The ticker is still alive here, so the routine has to notice that its timer is gone and
    // finish by itself.
    EXPECT_EQ(s.app.Routines().RunningCount(), 0u);
}

TEST(CoroutineTickerTest, SurvivesSceneLoads) {
    Application app;
    app.Scenes().Register(0, "A", [](Scene&) {});
    app.Scenes().Register(1, "B", [](Scene&) {});
    app.Scenes().LoadScene(0);
    auto& ticker = Foundation::CoroutineTicker::Ensure();
    int frames = 0;
    // The pointer is a parameter, so it is copied into the coroutine's own state. A capture would
    // stay in the lambda object, which the coroutine does not keep alive.
    auto counter = [](int* n) -> Routine {
        while (true) {
            ++*n;
            co_await NextFrame{};
        }
    };
    ticker.StartCoroutine(counter(&frames));
    app.Scenes().LoadScene(1);
    app.Run(3, 0.02);
    EXPECT_EQ(Foundation::CoroutineTicker::Instance(), &ticker);
    EXPECT_GE(frames, 4);
}

}  // namespace Quornix::Testing
