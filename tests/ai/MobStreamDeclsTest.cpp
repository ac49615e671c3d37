/*
 * Tries the declared streams of the flying mob spawner, the worm spawner and mob health with
 * malformed writes, and expects the list of writes that got through to be empty.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ai/mobs/GriffinWormSpawner.h"
#include "ai/mobs/MobHealthLogic.h"
#include "ai/mobs/MobSpawner.h"
#include "tests/fixtures/room/MalformedPeerData.h"

namespace Quornix::Testing {
namespace {

using Net::Value;
using ::testing::IsEmpty;

TEST(MobStreamDecls, TheCreatureStreamsRefuseEveryMalformedWriteWithOneLine) {
    StreamReadRoom room;
    // Without a started room there is nothing to try, so the test ends here.
    ASSERT_TRUE(room.Start());
    EXPECT_THAT(room.Unrefused(AI::MobFlySpawner::Stream, {Value(std::int32_t{4}), Value(std::int32_t{2})}),
                IsEmpty());
    EXPECT_THAT(room.Unrefused(AI::GriffinWormSpawner::WormStream, {Value(std::int32_t{3})}), IsEmpty());
    EXPECT_THAT(room.Unrefused(AI::MobHealthLogic::HealthStream, {Value(80.0f)}), IsEmpty());
}

}  // namespace
}  // namespace Quornix::Testing
