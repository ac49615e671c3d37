/*
 * Builds one well-formed value array for a hero, projectile, grenade or rocket payload, or for a
 * transform stream, and expects the matching declaration to refuse broken variants of it.
 * MalformedRows derives variants from the good array, and the tests append named rows whose fault
 * lies in one value. The Unrefused helpers return the cases that were not handled as required, so
 * an empty result is a pass.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "heroes/PlayerInstantData.h"
#include "heroes/PlayerLogicRoot.h"
#include "heroes/explosions/Explosion.h"
#include "heroes/projectiles/BaseProjectile.h"
#include "heroes/projectiles/ProjectileTransformView.h"
#include "tests/fixtures/room/MalformedPeerData.h"

namespace Quornix::Testing {

using namespace Heroes;
using Net::Value;
using Net::ValueArray;
using ::testing::IsEmpty;

namespace {

const HeroGlobalData Thrower{Team::TeamTwo, 1001, 3, 5};

// Each call returns a fresh array, so a row can spoil its own copy while the valid one stays
// intact.
ValueArray Bot() {
    return PlayerInstantData::Construct(Team::TeamOne, "Bot", 900, 3, 4, 5, 6, 2);
}

ValueArray Grenade() {
    return GrenadePayload::Decl.Write(1, 5.0f, 3.0f, 50.0f, 2.0f, Thrower, 7, glm::vec3(0, 0, 1), 1001, true,
                                      2, 3.0f, 1.0f, "Explosions/Boom");
}

TEST(PeerDataDecls, TheHeroPayloadRefusesEveryMalformedArrayWithOneLine) {
    auto rows = MalformedRows(Bot(), PlayerInstantData::PlayerLength);
    // The cast gives the team a value of 4 while the array keeps its usual length, so the content
    // alone has to cause the refusal.
    rows.push_back(
        {"unknown team", PlayerInstantData::Construct(static_cast<Team>(4), "A", 1, 3, 4, 5, 6, 2)});
    rows.push_back({"null commander", [] {
                        ValueArray v = Bot();
                        // The commander is the last argument of Construct, here 2, so back()
                        // reaches it. An entry added after it would make this row blank the wrong
                        // one.
                        v.back() = Value();
                        return v;
                    }()});
    EXPECT_THAT(UnrefusedPayloads(PlayerInstantData::Payload, Bot(), rows), IsEmpty());
    // A player's seven entries are a hero's as well.
    EXPECT_THAT(UnrefusedPayloads(PlayerInstantData::Payload,
                                  PlayerInstantData::Construct(Team::TeamTwo, "Ann", 12, 3, 4, 5, 6,
                                                               PlayerInstantData::PlayerCommanderIndex),
                                  {}),
                IsEmpty());
}

TEST(PeerDataDecls, TheProjectilePayloadRefusesEveryMalformedArrayWithOneLine) {
    ProjectilePayload shot{3, 1, 12, {0, 0, 1}, "Explosions/Boom", 0};
    EXPECT_THAT(UnrefusedPayloads(ProjectilePayload::Decl, shot.ToValues()), IsEmpty());
}

TEST(PeerDataDecls, TheGrenadeAndRocketPayloadsRefuseEveryMalformedArrayWithOneLine) {
    auto rows = MalformedRows(Grenade(), GrenadePayload::Decl.fields.Required());
    rows.push_back({"unknown activation", [] {
                        ValueArray v = Grenade();
                        // The explicit std::uint8_t keeps the entry a byte; a bare 3 would be an
                        // int and test the type instead of the value.
                        v.front() = Value(std::uint8_t{3});
                        return v;
                    }()});
    EXPECT_THAT(UnrefusedPayloads(GrenadePayload::Decl, Grenade(), rows), IsEmpty());

    const ValueArray rocket =
        BossRocketPayload::Decl.Write(0, 5.0f, 3.0f, 50.0f, 1.0f, Thrower, 33, std::nullopt, 1001,
                                      BossRocketPayload::NoAutoAim, 1, 0.0f, 0.0f);
    // Assigning replaces the grenade's rows, so none of them is tried on the rocket declaration.
    rows = MalformedRows(rocket, BossRocketPayload::Size);
    rows.push_back({"another integer for the flag", [&] {
                        ValueArray v = rocket;
                        // Counting the arguments of Write from 0, entry 9 is NoAutoAim; Thrower
                        // and the empty optional before it take one place each.
                        v[9] = Value(std::int32_t{2});
                        return v;
                    }()});
    EXPECT_THAT(UnrefusedPayloads(BossRocketPayload::Decl, rocket, rows), IsEmpty());
}

TEST(PeerDataDecls, TheHeroAndProjectileStreamsRefuseEveryMalformedWriteWithOneLine) {
    StreamReadRoom room;
    ASSERT_TRUE(room.Start());
    // glm::quat takes w first, so turn is the identity, while still has length 0 and cannot be
    // scaled to length 1.
    const Value place(glm::vec3(1, 0, 2)), turn(glm::quat(1, 0, 0, 0)), still(glm::quat(0, 0, 0, 0));
    EXPECT_THAT(room.Unrefused(PlayerLogicRoot::Stream, {place, turn, Value(true)}), IsEmpty());
    EXPECT_THAT(room.Unrefused(ProjectileTransformView::Stream, {place, turn}), IsEmpty());
    // A rotation that cannot be normalised turns nothing.
    EXPECT_FALSE(room.Read(PlayerLogicRoot::Stream, {place, still, Value(true)}));
    EXPECT_FALSE(room.Read(ProjectileTransformView::Stream, {place, still}));
    // Both reads above return false, and the count adds that each refusal logged one line, neither
    // silent nor repeated.
    EXPECT_EQ(room.TakeLines(), 2);
}

}  // namespace
}  // namespace Quornix::Testing
