/*
 * Feeds malformed versions of a prop's turn payload to its reader and expects every one to be
 * refused.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/props/RandomObject.h"
#include "tests/fixtures/room/MalformedPeerData.h"

namespace Quornix::Testing {
namespace {

TEST(PropTurnPayload, ThePropTurnRefusesEveryMalformedArrayWithOneLine) {
    using Foundation::RandomObject;
    auto rows = MalformedRows(RandomObject::TurnPayload.Write(true, 40), 2);
    // Has the same shape as the valid payload, so only a check on the value can refuse it.
    rows.push_back({"negative draw", RandomObject::TurnPayload.Write(true, -1)});
    EXPECT_THAT(UnrefusedPayloads(RandomObject::TurnPayload, RandomObject::TurnPayload.Write(true, 40), rows),
                ::testing::IsEmpty());
}

}  // namespace
}  // namespace Quornix::Testing
