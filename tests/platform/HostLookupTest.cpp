#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <optional>
#include <thread>

#include "platform/engine/core/AppServices.h"
#include "platform/engine/core/Application.h"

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

// The lookup runs on the application's worker, which never makes the application current there; the
// answer is run on the application's thread at the next frame.
TEST(HostLookup, TheWorkerResolvesAndTheApplicationsThreadAnswers) {
    Application app;
    std::atomic<bool> currentOnWorker{true};
    std::thread::id resolvedOn;
    app.Services().SetResolver([&](const std::string& host) {
        currentOnWorker = Application::Current() != nullptr;
        resolvedOn = std::this_thread::get_id();
        return host == "known.example";
    });
    std::optional<HostLookup> known, unknown;
    std::thread::id answeredOn;
    app.Services().ResolveHostAsync("known.example", [&](HostLookup outcome) {
        known = outcome;
        answeredOn = std::this_thread::get_id();
    });
    app.Services().ResolveHostAsync("unknown.example", [&](HostLookup outcome) { unknown = outcome; });
    while (app.Services().LookupsUnderWay() > 0) std::this_thread::yield();
    EXPECT_FALSE(currentOnWorker);
    EXPECT_NE(resolvedOn, std::this_thread::get_id());
    EXPECT_FALSE(known);
    app.Step(0.02);
    EXPECT_EQ(known, HostLookup::Resolved);
    EXPECT_EQ(unknown, HostLookup::Failed);
    EXPECT_EQ(answeredOn, std::this_thread::get_id());
}

// A lookup that outlasts the bound times out for the caller. The one under way when the application goes
// ends before the application does; the ones not begun are dropped, and no answer is run.
TEST(HostLookup, TeardownWaitsForTheLookupUnderWayAndDropsItsAnswer) {
    ApplicationSettings settings;
    settings.hostLookupBound = std::chrono::milliseconds(0);
    std::promise<void> started, release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> finished{0};
    bool answered = false;
    std::thread releaser;
    {
        Application app(settings);
        app.Services().SetResolver([&](const std::string&) {
            started.set_value();
            released.wait();
            ++finished;
            return true;
        });
        EXPECT_EQ(app.Services().ResolveHost("slow.example"), HostLookup::TimedOut);
        started.get_future().wait();
        app.Services().ResolveHostAsync("slow.example", [&](HostLookup) { answered = true; });
        // Lets the lookups go only once the application is being torn down.
        releaser = std::thread([&release, link = app.Link()] {
            while (link->Alive()) std::this_thread::yield();
            release.set_value();
        });
    }
    EXPECT_EQ(finished, 1) << "the lookup under way ended before the application did";
    EXPECT_FALSE(answered);
    releaser.join();
}

}  // namespace
}  // namespace Quornix::Testing
