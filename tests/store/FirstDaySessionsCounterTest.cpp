/*
 * Plays sessions of one device in separate Application objects that share a temporary data folder,
 * so what the counter saves in one session is what the next one finds. Session runs the counter in
 * simulated time from a chosen start hour, and Stored opens one more application to read the
 * preferences back. The calls in the test build on each other, so their order matters.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>

#include "ads/FirstDaySessionsCounter.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/storage/Preferences.h"

namespace Quornix::Testing {
namespace {
using Ads::FirstDaySessionsCounter;

// Sessions of one device: each an application on the same data folder, started at a given time.
class FirstDaySessionsCounterTest : public ::testing::Test {
protected:
    FirstDaySessionsCounterTest() {
        // The process id and a random number keep runs in parallel from sharing stored sessions.
        folder = std::filesystem::temp_directory_path() / ("quornix-firstday-" + std::to_string(::getpid()) +
                                                           "-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(folder);
    }
    ~FirstDaySessionsCounterTest() override {
        // With an error code, a failed removal is reported there instead of thrown out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    // Plays `seconds` of a session that starts `hoursAfterFirst` after the first; true while it counted.
    bool Session(int hoursAfterFirst, double seconds) {
        Engine::ApplicationSettings settings;
        settings.dataFolder = folder;
        settings.startUtc += std::chrono::hours(hoursAfterFirst);
        Engine::Application app(settings);
        Engine::Application::Scope scope(app);
        auto* counter = Engine::GameObject::Create("Counter")->AddComponent<FirstDaySessionsCounter>();
        // Adding 0.1 a hundred times gives slightly less than 10, so without the 1e-9 margin a 10
        // second session would take a 101st step.
        for (double t = 0; t < seconds - 1e-9; t += 0.1) app.Step(0.1);
        // Read before the object is destroyed, because the pointer dies with it.
        const bool counting = counter->Enabled();
        Engine::Object::DestroyImmediate(counter->gameObject());
        return counting;
    }
    float Stored(std::string_view key) {
        Engine::ApplicationSettings settings;
        settings.dataFolder = folder;
        Engine::Application app(settings);
        Engine::Application::Scope scope(app);
        // The default of -1 tells a key that was never written from a stored time of 0.
        return Quornix::Engine::Preferences::Of(app).GetFloat(key, -1);
    }

    std::filesystem::path folder;
};

TEST_F(FirstDaySessionsCounterTest, TheFirstSessionAndTheFirstDaysSumAreKept) {
    EXPECT_TRUE(Session(0, 10));
    EXPECT_FLOAT_EQ(Stored(FirstDaySessionsCounter::_firstSessionTimePrefs), 10);
    EXPECT_FLOAT_EQ(Stored(FirstDaySessionsCounter::_firstDaySessionsTimeSumPrefs), 10);
    EXPECT_TRUE(Session(5, 20));
    EXPECT_FLOAT_EQ(Stored(FirstDaySessionsCounter::_firstSessionTimePrefs), 10) << "only the first session";
    EXPECT_NEAR(Stored(FirstDaySessionsCounter::_firstDaySessionsTimeSumPrefs), 30, 1e-3);
    EXPECT_FALSE(Session(30, 20)) << "after the first day nothing is counted";
    EXPECT_NEAR(Stored(FirstDaySessionsCounter::_firstDaySessionsTimeSumPrefs), 30, 1e-3);
}

}  // namespace
}  // namespace Quornix::Testing
