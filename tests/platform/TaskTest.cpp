/*
 * Checks how tasks and routines run, nest, join, stop and fail when the application steps frame by
 * frame. Host's coroutines append text to a shared list as they finish, and the tests read that
 * list after each step to see both what ran and in which pass. A second shared counter tracks live
 * coroutine frames, so stopping or destroying something can be shown to free what was waiting.
 * Awaiting a task starts it, and values and exceptions travel back to the awaiting caller.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/core/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Routine.h"
#include "platform/engine/core/Task.h"

using namespace Quornix::Engine;

namespace Quornix::Testing {

namespace {

constexpr double Frame = 1.0 / 50.0;

// Counts the coroutine frames alive, so a test sees that stopped ones were destroyed.
struct Live {
    explicit Live(int& count) : count(count) { ++count; }
    ~Live() { --count; }
    // A copy would lower the count on destruction without having raised it, so copying is ruled
    // out.
    Live(const Live&) = delete;
    Live& operator=(const Live&) = delete;
    int& count;
};

class Host : public Component {
public:
    std::vector<std::string> steps;
    // Must be set before After, Frames or Ticks runs, as each dereferences it on its first line.
    int* live = nullptr;  // the test's count of live frames

    // The Live local sits in the coroutine's frame, so it is released both on a normal finish and
    // when a waiting frame is destroyed. With zero frames the loop never suspends and the task
    // completes within the await.
    Task<int> After(int frames, int value) {
        Live alive(*live);
        for (int i = 0; i < frames; ++i) co_await NextFrame{};
        steps.push_back("value " + std::to_string(value));
        co_return value;
    }
    // Runs one after the other: the second part starts only when the first has its value. It holds
    // no Live of its own, so a waiting Sum adds just its inner After to the count.
    Task<int> Sum(int frames) {
        const int a = co_await After(frames, 1);
        const int b = co_await After(0, 2);
        co_return a + b;
    }
    Task<> Frames(int frames) {
        Live alive(*live);
        for (int i = 0; i < frames; ++i) co_await NextFrame{};
        steps.push_back("frames " + std::to_string(frames));
    }
    Routine Ticks(int frames) {
        Live alive(*live);
        for (int i = 0; i < frames; ++i) co_await NextFrame{};
        steps.push_back("ticks " + std::to_string(frames));
    }
    Task<int> Fails(int frames) {
        for (int i = 0; i < frames; ++i) co_await NextFrame{};
        if (frames >= 0) throw std::runtime_error("task failed after " + std::to_string(frames));
        co_return 0;
    }

    Routine Awaits(int frames) { steps.push_back("sum " + std::to_string(co_await Sum(frames))); }
    Routine Joint() {
        steps.push_back("joint begins");
        // Results come in argument order, whichever part ends first. A task without a value still
        // takes a place, as a monostate, which keeps the other positions aligned.
        const auto [ten, none, thirty, ticked] =
            co_await WhenAll(After(1, 10), Frames(3), After(0, 30), Ticks(2));
        static_assert(std::is_same_v<decltype(none), const std::monostate>);
        steps.push_back("joint " + std::to_string(ten) + " " + std::to_string(thirty));
    }
    // Covers a failure before any wait, a failure after one frame, and a failure inside a joint
    // wait. In the last one Ticks(5) is still waiting when Fails(1) throws.
    Routine Catches() {
        for (int frames : {0, 1}) {
            try {
                co_await Fails(frames);
                steps.push_back("not reached");
            } catch (const std::runtime_error& e) {
                steps.push_back(std::string("caught ") + e.what());
            }
        }
        try {
            co_await WhenAll(Ticks(5), Fails(1));
        } catch (const std::runtime_error& e) {
            steps.push_back(std::string("joint caught ") + e.what());
        }
    }
    Routine Uncaught() {
        co_await Fails(1);
        steps.push_back("not reached");
    }
};

class TaskTest : public ::testing::Test {
protected:
    // Runs after the fixture's members are built, so the counter exists before its address is
    // handed to the host.
    void SetUp() override { host->live = &live; }

    Application app;
    // Created after app, which is declared first, so the object is made while an application
    // exists.
    Host* host = GameObject::Create("Host")->AddComponent<Host>();
    int live = 0;
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) app.Step(Frame);
    }
    // Empties the list as it reads it, so each expectation sees only the steps since the previous
    // call.
    std::vector<std::string> Steps() { return std::exchange(host->steps, {}); }
};

TEST_F(TaskTest, NestedTasksGiveTheirValuesAndATaskDoneAtOnceCostsNoFrame) {
    { auto unstarted = host->After(0, 5); }
    EXPECT_TRUE(Steps().empty()) << "a task runs nothing until it is awaited";

    host->StartCoroutine(host->Awaits(0));
    EXPECT_EQ(Steps(), (std::vector<std::string>{"value 1", "value 2", "sum 3"}));

    // The first part waits two frames and the second none, so one step shows nothing and the next
    // runs the whole chain to its end.
    auto waiting = host->StartCoroutine(host->Awaits(2));
    Step();
    EXPECT_TRUE(Steps().empty());
    Step();
    EXPECT_EQ(Steps(), (std::vector<std::string>{"value 1", "value 2", "sum 3"}))
        << "the caller goes on in the pass in which the task ends";
    EXPECT_FALSE(waiting.Running());
    EXPECT_EQ(live, 0);
}

TEST_F(TaskTest, WhenAllStartsEveryPartAtOnceAndGoesOnWhenTheLongestEnds) {
    auto joint = host->StartCoroutine(host->Joint());
    // After(0, 30) needs no frame and has finished by the time StartCoroutine returns; the other
    // parts wait 1, 2 and 3 frames and finish on those steps.
    EXPECT_EQ(Steps(), (std::vector<std::string>{"joint begins", "value 30"}));
    EXPECT_EQ(app.Routines().RunningCount(), 4u) << "the caller and its three waiting parts";
    Step();
    EXPECT_EQ(Steps(), (std::vector<std::string>{"value 10"}));
    Step();
    EXPECT_EQ(Steps(), (std::vector<std::string>{"ticks 2"}));
    Step();
    EXPECT_EQ(Steps(), (std::vector<std::string>{"frames 3", "joint 10 30"}));
    EXPECT_FALSE(joint.Running());
    EXPECT_EQ(app.Routines().RunningCount(), 0u);

    struct Quick : Component {
        std::vector<int> values;
        Task<int> Now(int v) { co_return v; }
        Routine Run() {
            const auto [a, b] = co_await WhenAll(Now(1), Now(2));
            values = {a, b};
        }
    };
    auto* quick = host->gameObject()->AddComponent<Quick>();
    // When no part has to wait, the joint wait does not suspend either, and the routine is over
    // before StartCoroutine returns.
    EXPECT_FALSE(quick->StartCoroutine(quick->Run()).Running());
    EXPECT_EQ(quick->values, (std::vector<int>{1, 2}));
}

TEST_F(TaskTest, DestroyingTheHostMidWaitEndsEveryPartAndFreesItsFrames) {
    host->StartCoroutine(host->Awaits(10));
    host->StartCoroutine(host->Joint());
    Step();
    // After one step After(1, 10) is done, which leaves After(10, 1) from Awaits plus Frames(3)
    // and Ticks(2) from Joint.
    EXPECT_EQ(live, 3) << "one nested task and two parts still wait";
    Object::DestroyImmediate(host->gameObject());
    EXPECT_EQ(live, 0);
    EXPECT_EQ(app.Routines().RunningCount(), 0u);
    // Twelve frames outlast the longest wait of ten, so a leftover resume would show up here. The
    // host is gone by now, so its steps must not be read.
    Step(12);
}

TEST_F(TaskTest, StoppingTheCallerStopsItsParts) {
    auto joint = host->StartCoroutine(host->Joint());
    EXPECT_EQ(live, 3);
    joint.Stop();
    EXPECT_EQ(live, 0);
    EXPECT_EQ(app.Routines().RunningCount(), 0u);
    // Four frames outlast the longest part's three, so a part that had survived the stop would
    // have added a line.
    Step(4);
    EXPECT_EQ(Steps(), (std::vector<std::string>{"joint begins", "value 30"}));
}

TEST_F(TaskTest, AnExceptionReachesTheCallerAndUncaughtEndsOnlyThatRoutine) {
    app.GetLog().StartCapture();
    host->StartCoroutine(host->Catches());
    EXPECT_EQ(Steps(), (std::vector<std::string>{"caught task failed after 0"}));
    Step();
    EXPECT_EQ(Steps(), (std::vector<std::string>{"caught task failed after 1"}));
    Step();
    EXPECT_EQ(Steps(), (std::vector<std::string>{"joint caught task failed after 1"}))
        << "the failing part stops the others at once";
    // Ticks(5) had three or more frames to go; a count of zero shows its frame was destroyed, not
    // left waiting.
    EXPECT_EQ(live, 0);

    host->StartCoroutine(host->Uncaught());
    // Runs beside the failing routine to show that it is unaffected: still waiting after the step
    // that throws, and finished on its third frame.
    auto ticks = host->StartCoroutine(host->Ticks(3));
    Step();
    EXPECT_TRUE(
        app.GetLog().Contains(LogLevel::Error, "Exception in a routine of 'Host': task failed after 1"));
    EXPECT_TRUE(ticks.Running());
    Step(2);
    EXPECT_EQ(Steps(), (std::vector<std::string>{"ticks 3"}));
    EXPECT_EQ(app.Routines().RunningCount(), 0u);
}

}  // namespace

}  // namespace Quornix::Testing
