/*
 * Checks how frame lengths become whole fixed steps of 0.02 seconds, first on the clock alone and
 * then through the application's frame loop. The clock adds each frame to what it carried, takes
 * out the whole steps and keeps the remainder, so the expected values depend on the order of the
 * frames. Eight steps a frame is the cap on both levels.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/engine/core/Application.h"
#include "platform/engine/core/FixedStepClock.h"
#include "platform/engine/core/Time.h"

using namespace Quornix::Engine;

namespace Quornix::Testing {

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

struct ClockCase {
    std::string name;
    std::vector<double> frames;
    std::vector<int> steps;  // fixed steps due in each frame
    double carried;          // left for the next frame after the last one
};

TEST(FixedStepClock, StepsPerFrameAndWhatIsCarried) {
    // In the sixty frames row a frame is about 0.0167, so the first gives no step, and the second,
    // at 0.0333, gives one and leaves 0.0133. By the sixth the sum is 0.02 only up to rounding,
    // yet a step is still expected there.
    const std::vector<ClockCase> cases = {
        {"one step exactly", {0.02}, {1}, 0},
        {"an exact multiple", {0.06}, {3}, 0},
        {"under a step waits", {0.019}, {0}, 0.019},
        {"remainders carry over", {0.03, 0.01, 0.005}, {1, 1, 0}, 0.005},
        {"sixty frames a second",
         {1.0 / 60, 1.0 / 60, 1.0 / 60, 1.0 / 60, 1.0 / 60, 1.0 / 60},
         {0, 1, 1, 1, 1, 1},
         0},
        {"just under the cap keeps its remainder", {0.15}, {7}, 0.01},
        {"exactly the cap", {0.16}, {8}, 0},
        {"the cap keeps one step of the backlog", {0.5}, {8}, 0.02},
        {"the kept step runs next frame", {0.5, 0}, {8, 1}, 0},
        {"zero frames", {0, 0}, {0, 0}, 0},
        {"a negative frame adds nothing", {0.01, -1, 0.01}, {0, 0, 1}, 0},
        {"NaN adds nothing", {0.01, NaN, 0.01}, {0, 0, 1}, 0},
        {"minus infinity adds nothing", {-Inf, 0.02}, {0, 1}, 0},
        {"infinity reaches the cap", {Inf, 0}, {8, 1}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FixedStepClock clock;
        std::vector<int> steps;
        for (double frame : c.frames) steps.push_back(clock.Advance(frame));
        EXPECT_EQ(steps, c.steps);
        EXPECT_TRUE(std::isfinite(clock.Carried()));
        EXPECT_NEAR(clock.Carried(), c.carried, 1e-9);
    }
}

TEST(FixedStepClock, LongRunKeepsPaceWithoutDrift) {
    FixedStepClock clock;
    int steps = 0;
    // 3600 frames of 1/60 make 60 seconds, so exactly 3000 steps are due; a remainder dropped or
    // rounded each frame would show up here.
    for (int frame = 0; frame < 60 * 60; ++frame) steps += clock.Advance(1.0 / 60);
    EXPECT_EQ(steps, 50 * 60);
}

// The frame loop runs the clock's steps on scaled time and turns bad frame lengths into empty frames.
TEST(FixedStepClock, DrivesTheFrameLoop) {
    Application app;
    int fixedSteps = 0;
    app.AddHook(Application::Phase::FixedStep, [&] { ++fixedSteps; });
    auto stepsOf = [&](double seconds) {
        fixedSteps = 0;
        app.Step(seconds);
        return fixedSteps;
    };
    EXPECT_EQ(stepsOf(0.05), 2);
    EXPECT_EQ(stepsOf(0.01), 1);
    // Frames are capped at a third of a second before they reach the clock, and the clock at 8 steps.
    EXPECT_EQ(stepsOf(10), 8);
    // The capped frame before this one left one step of backlog, which runs even though this frame
    // adds no time.
    EXPECT_EQ(stepsOf(0), 1);
    EXPECT_NEAR(app.Time().fixedTime, 12 * TimeState::FixedDeltaTime, 1e-9);

    // Unlike the bare clock, where infinity reaches the cap, the loop treats it as an empty frame,
    // so neither unscaled time nor the wall clock moves.
    for (double bad : {-1.0, NaN, Inf, -Inf}) {
        SCOPED_TRACE(bad);
        const double unscaled = app.Time().unscaledTime;
        const auto wall = app.GetClock().UtcNow();
        EXPECT_EQ(stepsOf(bad), 0);
        EXPECT_EQ(app.Time().unscaledDeltaTime, 0);
        EXPECT_EQ(app.Time().unscaledTime, unscaled);
        EXPECT_EQ(app.GetClock().UtcNow(), wall);
    }

    app.Time().timeScale = 0.5;
    EXPECT_EQ(stepsOf(0.04), 1);
    app.Time().timeScale = 0;
    EXPECT_EQ(stepsOf(0.2), 0);
}

}  // namespace

}  // namespace Quornix::Testing
