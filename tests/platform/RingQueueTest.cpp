#include <gtest/gtest.h>

#include <deque>

#include "platform/engine/core/RingQueue.h"

namespace Quornix::Testing {

namespace {

// Growing while the ring has wrapped keeps the order; a queue filled and drained again keeps its room.
TEST(RingQueue, KeepsTheOrderThroughWrapsAndGrowth) {
    Engine::RingQueue<int> ring;
    std::deque<int> expected;
    int next = 0;
    // Pushes and pops in uneven runs, so the ring wraps at every size it grows to.
    for (int round = 0; round < 40; ++round) {
        for (int i = 0; i < round % 7 + 2; ++i) {
            ring.push_back(next);
            expected.push_back(next++);
        }
        for (int i = 0; i < round % 5 + 1 && !expected.empty(); ++i) {
            ASSERT_EQ(ring.front(), expected.front());
            ring.pop_front();
            expected.pop_front();
        }
        ASSERT_EQ(ring.size(), expected.size());
    }
    while (!expected.empty()) {
        ASSERT_EQ(ring.front(), expected.front());
        ring.pop_front();
        expected.pop_front();
    }
    EXPECT_TRUE(ring.empty());
}

}  // namespace

}  // namespace Quornix::Testing
