/*
 * Checks the countdown text: whole days are dropped and each part is padded to two digits, so
 * 90061 seconds, a day and 3661 more, read "01:01:01".
 */
#include <gtest/gtest.h>

#include "store/chests/ChestTimer.h"

namespace Quornix::Testing {

TEST(ChestTimerTest, ShowsTheTimeOfDayOfTheWholeSecondsLeft) {
    using Quornix::Store::ChestTimer;
    struct Case {
        long seconds;
        const char* text;
    };
    for (const Case& c : {Case{86399, "23:59:59"}, Case{86400, "00:00:00"}, Case{90061, "01:01:01"},
                          Case{9045, "02:30:45"}, Case{0, "00:00:00"}, Case{25 * 3600, "01:00:00"}}) {
        EXPECT_EQ(ChestTimer::Text(c.seconds), c.text) << c.seconds;
    }
}

}  // namespace Quornix::Testing
