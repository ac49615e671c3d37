/*
 * Tries malformed variants of one well-formed rescued-character payload (2, 0.5, -0.75) and
 * expects the list of those that were not refused to be empty.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "arena/RescuedCharacters.h"
#include "tests/fixtures/room/MalformedPeerData.h"

namespace Quornix::Testing {
namespace {

TEST(RescuedCharacterPayload, TheRescuedCharacterRefusesEveryMalformedArrayWithOneLine) {
    using Arena::RescuedCharacter;
    EXPECT_THAT(
        UnrefusedPayloads(RescuedCharacter::Payload, RescuedCharacter::Payload.Write(2, 0.5f, -0.75f)),
        ::testing::IsEmpty());
}

}  // namespace
}  // namespace Quornix::Testing
