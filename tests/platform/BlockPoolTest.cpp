// The block pool across threads: a block taken on a thread that has ended stays good to use and to give
// back, and what is given back serves the thread that gave it.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "platform/engine/core/BlockPool.h"

namespace Quornix::Testing {

namespace {
// A size class nothing else in this program uses.
constexpr std::size_t Size = 1000;
constexpr int Count = 64;
}  // namespace

TEST(EngineBlockPool, ABlockOutlivesTheThreadThatTookIt) {
    std::vector<void*> taken;
    std::thread([&] {
        for (int i = 0; i < Count; ++i) taken.push_back(Engine::BlockPool::Take(Size));
        // The thread's own shelves keep some idle blocks when it ends.
        for (int i = 0; i < Count; ++i) Engine::BlockPool::Give(Engine::BlockPool::Take(Size), Size);
    }).join();
    // Written, read and given back here, after the taker's shelves are gone.
    for (void* block : taken) std::memset(block, 0x3c, Size);
    for (void* block : taken) EXPECT_EQ(static_cast<unsigned char*>(block)[Size - 1], 0x3c);
    for (void* block : taken) Engine::BlockPool::Give(block, Size);
    // Taken again here: the blocks just given back, each once.
    std::set<void*> again;
    for (int i = 0; i < Count; ++i) again.insert(Engine::BlockPool::Take(Size));
    EXPECT_EQ(again, std::set<void*>(taken.begin(), taken.end()));
    for (void* block : again) Engine::BlockPool::Give(block, Size);
}

// Threads that take and give back at once never hold one block together; their last blocks are given
// back on another thread.
TEST(EngineBlockPool, ThreadsTakingAndGivingAtOnceNeverShareABlock) {
    constexpr int Threads = 4;
    constexpr int Rounds = 200;
    std::vector<std::vector<void*>> handed(Threads);
    std::vector<std::thread> workers;
    for (int t = 0; t < Threads; ++t)
        workers.emplace_back([t, &handed] {
            std::vector<void*> mine;
            for (int round = 0; round < Rounds; ++round) {
                for (int i = 0; i < 8; ++i) {
                    auto* block = static_cast<unsigned char*>(Engine::BlockPool::Take(Size));
                    std::memset(block, t + 1, Size);
                    mine.push_back(block);
                }
                for (std::size_t i = 0; i + 4 < mine.size(); ++i) {
                    EXPECT_EQ(static_cast<unsigned char*>(mine[i])[Size / 2], t + 1);
                    Engine::BlockPool::Give(mine[i], Size);
                }
                mine.erase(mine.begin(), mine.end() - 4);
            }
            handed[static_cast<std::size_t>(t)] = std::move(mine);
        });
    for (auto& w : workers) w.join();
    // The last blocks of every thread, given back here on another thread.
    std::set<void*> distinct;
    for (int t = 0; t < Threads; ++t)
        for (void* block : handed[static_cast<std::size_t>(t)]) {
            EXPECT_EQ(static_cast<unsigned char*>(block)[0], t + 1);
            EXPECT_TRUE(distinct.insert(block).second);
            Engine::BlockPool::Give(block, Size);
        }
}

}  // namespace Quornix::Testing
