/*
 * Expects UnrefusedPayloads to return nothing for two payload declarations, the shark's and the
 * cover zone's, each handed over with one sample array: a 20 with a team, and a 2.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "effects/throwers/CoverSphere.h"
#include "effects/ultas/UltaCuboCthulhu.h"
#include "tests/fixtures/room/MalformedPeerData.h"

namespace Quornix::Testing {
namespace {

using ::testing::IsEmpty;

TEST(EffectPayloadDecls, TheSharkAndCoverZonePayloadsRefuseEveryMalformedArrayWithOneLine) {
    EXPECT_THAT(UnrefusedPayloads(Effects::Ulta::CthulhuSharkMover::Payload,
                                  Effects::Ulta::CthulhuSharkMover::Data(20, Heroes::Team::TeamOne)),
                IsEmpty());
    EXPECT_THAT(UnrefusedPayloads(Effects::NetworkCoverSphereFactory::Payload,
                                  Effects::NetworkCoverSphereFactory::Payload.Write(2)),
                IsEmpty());
}

}  // namespace
}  // namespace Quornix::Testing
