/*
 * Drives the video advertising service frame by frame and checks when it becomes initialised,
 * which placements are ready and how the result of a show reaches its callback. Each test gets a
 * new fixture with its own application, and requests take effect only as that application is
 * stepped. A show needs initialisation and then readiness, so the tests that put a video on screen
 * call Init first and SetReady after it.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/engine/core/Application.h"
#include "platform/services/VideoAds.h"

using namespace Quornix;
using namespace Quornix::Services;

namespace Quornix::Testing {

namespace {

constexpr double Frame = 1.0 / 60.0;

class VideoAdsTest : public ::testing::Test {
protected:
    // Initialisation completes during a step, so the one frame here is required before the check.
    // Readiness is left for the tests to set.
    void Init() {
        video.Initialize("1234567");
        app.Step(Frame);
        ASSERT_TRUE(video.IsInitialized());
    }
    // Declared before the service reference because members initialise in declaration order, so
    // the application is already built when VideoAds::Current() is called.
    Engine::Application app;
    VideoAds& video = VideoAds::Current();
};

TEST_F(VideoAdsTest, InitialisesAtTheNextFrameWithAValidGameId) {
    app.GetLog().StartCapture();
    for (const char* bad : {"", "123456", "12345678", "12a4567"}) {
        video.Initialize(bad);
        app.Step(Frame);
        EXPECT_FALSE(video.IsInitialized()) << bad;
    }
    // Earlier refusals must not stick: a seven-digit id still works, but not before the next step.
    video.Initialize("7654321");
    EXPECT_FALSE(video.IsInitialized());
    app.Step(Frame);
    EXPECT_TRUE(video.IsInitialized());
    EXPECT_FALSE(app.GetLog().Contains("7654321")) << "the game id is a setting, not a log line";
}

TEST_F(VideoAdsTest, UnsupportedOrFailingInitialisationLeavesItUninitialised) {
    video.SetSupported(false);
    video.Initialize("1234567");
    app.Step(Frame);
    EXPECT_FALSE(video.IsInitialized());
    // Support is restored so that only the scripted failure can explain the second refusal.
    video.SetSupported(true);
    video.FailInitialization(true);
    video.Initialize("1234567");
    app.Step(Frame);
    EXPECT_FALSE(video.IsInitialized());
}

TEST_F(VideoAdsTest, ReadinessByPlacement) {
    video.SetReady(true);
    EXPECT_FALSE(video.IsReady()) << "nothing is ready before initialisation";
    Init();
    // The general switch goes off first, so one ready placement alone must make IsReady() without
    // a placement true.
    video.SetReady(false);
    video.SetReady("rewardedVideo", true);
    EXPECT_TRUE(video.IsReady("rewardedVideo"));
    EXPECT_FALSE(video.IsReady("video"));
    EXPECT_TRUE(video.IsReady());
}

TEST_F(VideoAdsTest, ScriptedResultsArriveAfterTheVideo) {
    struct Case {
        ShowResult scripted;
        int frames;
    };
    const std::vector<Case> cases = {
        {ShowResult::Finished, 1}, {ShowResult::Skipped, 3}, {ShowResult::Failed, 2}};
    Init();
    video.SetReady(true);
    for (const auto& c : cases) {
        video.ScriptShowResult(c.scripted, c.frames);
        std::optional<ShowResult> got;
        video.Show("video", [&](ShowResult r) { got = r; });
        EXPECT_TRUE(video.IsShowing());
        EXPECT_FALSE(got) << "never inside Show";
        // One step short of the scripted length: a length of 3 takes two steps here and ends on
        // the third, while a length of 1 skips the loop.
        for (int f = 1; f < c.frames; ++f) app.Step(Frame);
        EXPECT_FALSE(got) << ToString(c.scripted) << ": still on screen";
        app.Step(Frame);
        EXPECT_EQ(got, c.scripted);
        EXPECT_FALSE(video.IsShowing());
    }
    ASSERT_EQ(video.Shows().size(), 3u);
    EXPECT_EQ(video.Shows()[1].result, ShowResult::Skipped);
}

TEST_F(VideoAdsTest, ShowThatCannotStartFails) {
    std::vector<ShowResult> results;
    auto record = [&](ShowResult r) { results.push_back(r); };
    video.Show("rewardedVideo", record);  // not initialised
    Init();
    video.Show("rewardedVideo", record);  // not ready
    video.SetReady(true);
    video.Show("rewardedVideo", record);  // shows
    video.Show("rewardedVideo", record);  // one already on screen
    app.Step(Frame);
    app.Step(Frame);
    // The one shown ends in the same frame as the refusals, queued before the last of them.
    EXPECT_EQ(results, (std::vector{ShowResult::Failed, ShowResult::Failed, ShowResult::Finished,
                                    ShowResult::Failed}));
}

}  // namespace

}  // namespace Quornix::Testing
