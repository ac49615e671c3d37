/*
 * Takes a well-formed write of two floats and a bool for the escort mode's stream and expects the
 * list of writes that were not refused to be empty.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "battle/escort/EscortModeController.h"
#include "tests/fixtures/room/MalformedPeerData.h"

namespace Quornix::Testing {
namespace {

TEST(EscortStreamDecl, TheEscortStreamRefusesEveryMalformedWriteWithOneLine) {
    StreamReadRoom room;
    ASSERT_TRUE(room.Start());
    EXPECT_THAT(room.Unrefused(Battle::EscortModeController::Stream,
                               {Net::Value(120.0f), Net::Value(0.25f), Net::Value(true)}),
                ::testing::IsEmpty());
}

}  // namespace
}  // namespace Quornix::Testing
