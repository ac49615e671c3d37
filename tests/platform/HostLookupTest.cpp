#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "platform/engine/AppServices.h"
#include "platform/engine/Application.h"

namespace Quornix::Testing {

using namespace Engine;

namespace {

// Once no lookup is under way its answer is queued, so the next frame delivers it; a loop that runs
// frames faster than the wall clock relies on that.
TEST(HostLookup, AnAnswerIsQueuedOnceNoLookupIsUnderWay) {
    Application app;
    Application::Scope scope(app);
    std::optional<HostLookup> answer;
    app.Services().ResolveHostAsync("127.0.0.1", [&](HostLookup outcome) { answer = outcome; });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (app.Services().LookupsUnderWay() > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    ASSERT_EQ(app.Services().LookupsUnderWay(), 0);
    EXPECT_FALSE(answer) << "answers arrive on the application's thread, at a frame";
    app.Step(0.02);
    EXPECT_EQ(answer, HostLookup::Resolved);

    // A fixed outcome starts no lookup.
    answer.reset();
    app.Services().SetHostLookupOverride(HostLookup::Failed);
    app.Services().ResolveHostAsync("127.0.0.1", [&](HostLookup outcome) { answer = outcome; });
    EXPECT_EQ(app.Services().LookupsUnderWay(), 0);
    app.Step(0.02);
    EXPECT_EQ(answer, HostLookup::Failed);
}

}  // namespace
}  // namespace Quornix::Testing
