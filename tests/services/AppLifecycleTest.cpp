/*
 * Checks that pausing changes the state at once but reaches listeners at the next frame, and that
 * a repeated pause is told only once. Two Pause calls and one Resume therefore give just true,
 * false.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/core/Application.h"
#include "platform/services/AppLifecycle.h"

namespace Quornix::Testing {

using namespace Quornix::Services;

TEST(AppLifecycle, PauseAndResumeReachListenersAtTheNextFrame) {
    Engine::Application app;
    AppLifecycle& life = AppLifecycle::Current();
    std::vector<bool> heard;
    life.OnApplicationPause.Add([&](bool paused) { heard.push_back(paused); });
    life.Pause();
    life.Pause();
    EXPECT_TRUE(life.IsPaused());
    EXPECT_TRUE(heard.empty());
    app.Step(1.0 / 60);
    life.Resume();
    app.Step(1.0 / 60);
    EXPECT_EQ(heard, (std::vector{true, false}));
}

}  // namespace Quornix::Testing
