/*
 * Checks that repeated log lines are held back per kind and sender, and that the number held back
 * is added to the next line let through. Times are passed in by the caller, so no test has to
 * wait.
 */
#include <gtest/gtest.h>

#include "platform/engine/core/Application.h"
#include "platform/engine/core/LogThrottle.h"

using namespace Quornix::Engine;

namespace Quornix::Testing {

TEST(LogThrottle, OneLinePerKindAndSenderPerIntervalAndTheRestCountedIntoTheNext) {
    Application app;
    app.GetLog().StartCapture();
    LogThrottle throttle(5.0);
    for (int i = 0; i < 1000; ++i)
        throttle.Write(LogLevel::Warning, "missing view", 7, "no view 12", i * 0.001);
    // Another sender and another kind are their own keys.
    EXPECT_TRUE(throttle.Write(LogLevel::Warning, "missing view", 8, "no view 13", 0.5));
    EXPECT_TRUE(throttle.Write(LogLevel::Error, "unknown method", 7, "no method X", 0.5));
    // The loop's first line went out at time 0 and the other 999, up to 0.999, were held back.
    EXPECT_EQ(throttle.Suppressed("missing view", 7), 999);
    EXPECT_EQ(app.GetLog().Captured().size(), 3u);

    EXPECT_FALSE(throttle.Write(LogLevel::Warning, "missing view", 7, "no view 12", 4.99));
    // Exactly 5.0 seconds after the line written at 0 counts as a new interval.
    EXPECT_TRUE(throttle.Write(LogLevel::Warning, "missing view", 7, "no view 12", 5.0));
    EXPECT_TRUE(app.GetLog().Contains(LogLevel::Warning, "no view 12 (1000 more like it since the last)"));
    EXPECT_EQ(throttle.Suppressed("missing view", 7), 0);
    EXPECT_EQ(app.GetLog().Captured().size(), 4u);
}

}  // namespace Quornix::Testing
