#include <gtest/gtest.h>

#include "store/ChestTimer.h"

namespace Quornix::Testing {

TEST(ChestTimerTest, ShowsTheTimeOfDayLeftInTwoDigitParts) {
    using Quornix::Store::ChestTimer;
    EXPECT_EQ(ChestTimer::Text(3725), "01:02:05");
    EXPECT_EQ(ChestTimer::Text(0.2f), "00:00:01") << "a part of a second left shows as one";
    EXPECT_EQ(ChestTimer::Text(-5), "00:00:00");
    EXPECT_EQ(ChestTimer::Text(86400 + 61), "00:01:01") << "hours of the day";
}

}  // namespace Quornix::Testing
