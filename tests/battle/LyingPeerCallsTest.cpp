// A client in the room that sends the calls a player cannot make honestly: hits in another player's name,
// effects thrown by a hero it does not own or taken off that it never threw, armour it may not write,
// pushes no weapon gives. Every honest client keeps the hero's
// health, effects and place, and says so once per kind of lie; the liar's own honest hit still lands.
#include <gtest/gtest.h>

#include <functional>
#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "battle/net/SyncRigidbody.h"
#include "effects/Armor.h"
#include "effects/ZarnTemporaryEffectHandler.h"
#include "tests/fixtures/battle/HeroRig.h"
#include "tests/fixtures/engine/LogLines.h"

namespace Quornix::Testing {

using namespace Heroes;
using Net::RpcTarget;
using Net::Value;

namespace {

constexpr int Liar = 2;

struct ForbiddenCall {
    const char* name;
    const char* method;
    // The arguments, given the victim's and the honest attacker's identities.
    std::function<Net::ValueArray(const HeroGlobalData& victim, const HeroGlobalData& other)> args;
    // A piece of the line every honest client writes once.
    const char* line;
};

std::vector<ForbiddenCall> ForbiddenCalls() {
    return {
        {"a hit in another player's name (the kill would be theirs)", "DamageRPC",
         [](const HeroGlobalData&, const HeroGlobalData& other) {
             return Net::ValueArray{Value(100000.0f), Value(std::int32_t{5}), other.ToValue(), Value()};
         },
         "does not speak for the source view"},
        {"a hit from a made-up player 999", "DamageRPC",
         [](const HeroGlobalData&, const HeroGlobalData&) {
             return Net::ValueArray{Value(100000.0f), Value(std::int32_t{5}),
                                    HeroGlobalData{Team::TeamOne, 0, 999, 999}.ToValue(), Value()};
         },
         "the source of actor 999 is not the sender's"},
        {"a hit without a source from a bystander", "DamageRPC",
         [](const HeroGlobalData&, const HeroGlobalData&) {
             return Net::ValueArray{Value(100000.0f), Value(std::int32_t{5}), HeroGlobalData{}.ToValue(),
                                    Value()};
         },
         "a sourceless hit comes only from the one hit or the master"},
        {"an effect thrown by another player's hero", "ThrowEffectRPC",
         [](const HeroGlobalData&, const HeroGlobalData& other) {
             return Net::ValueArray{Value(std::int64_t{1}),    Value(std::int64_t{2}),
                                    Value(std::int32_t{1000}), Value(std::int32_t{1000}),
                                    Value(other.OwnerViewID),  Value(std::int32_t{0}),
                                    Value(std::int32_t{1000})};
         },
         "ignored ThrowEffectRPC from actor"},
        {"an immunity written by a player who neither owns the hero nor holds the room",
         "SetDamageReduceMultiplierRPC",
         [](const HeroGlobalData&, const HeroGlobalData&) { return Net::ValueArray{Value(2.0f)}; },
         "ignored SetDamageReduceMultiplierRPC from actor"},
        {"an effect taken off that the sender never threw", "WithdrawEffectRPC",
         [](const HeroGlobalData&, const HeroGlobalData&) {
             return Net::ValueArray{Value(std::int64_t{1}), Value(std::int64_t{2}), Value(std::int32_t{1}),
                                    Value(std::int32_t{1})};
         },
         "ignored WithdrawEffectRPC from actor"},
        {"the end of a damage over time the hero never threw at the sender's heroes", "StackDotRPC",
         [](const HeroGlobalData&, const HeroGlobalData&) {
             return Net::ValueArray{Value(std::int64_t{1}), Value(std::int64_t{2})};
         },
         "ignored StackDotRPC from actor"},
        {"a push that flings the hero out of the map", "AddForceRPC",
         [](const HeroGlobalData&, const HeroGlobalData&) {
             return Net::ValueArray{Value(Engine::Vector3(0, 1e30f, 0)), Value(std::int32_t{1})};
         },
         "stronger than any push of the game"},
    };
}

}  // namespace

TEST(LyingPeerCalls, EachForbiddenCallLeavesEveryHonestClientAsWithoutTheLiar) {
    HeroRoom room(3);
    room.LoadGameData();
    const std::int32_t victim = room.Spawn(0, {0, 0, 0}, Team::TeamOne);
    const std::int32_t other = room.Spawn(1, {5, 0, 0}, Team::TeamTwo);
    const std::int32_t liars = room.Spawn(Liar, {-5, 0, 0}, Team::TeamTwo);
    // The heroes come to rest on the ground first.
    room.Seconds(2);
    const HeroGlobalData victimId = room.Find<HeroGlobalDataComponent>(0, victim)->Data();
    const HeroGlobalData otherId = room.Find<HeroGlobalDataComponent>(1, other)->Data();
    ASSERT_FALSE(otherId.IsEmpty());
    for (int i = 0; i < Liar; ++i) room.rig.App(i).GetLog().StartCapture();
    auto position = [&](int i) {
        return room.rig.On(i, [&] { return room.Find<Engine::Transform>(i, victim)->Position(); });
    };
    const Engine::Vector3 before[] = {position(0), position(1)};

    for (const ForbiddenCall& call : ForbiddenCalls()) {
        SCOPED_TRACE(call.name);
        room.rig.On(Liar, [&] {
            auto* view = Net::Network::Of(room.rig.App(Liar)).FindView(victim);
            // Twice: the second is refused as well, without a second line.
            for (int n = 0; n < 2; ++n)
                view->RPC(call.method, RpcTarget::Others, call.args(victimId, otherId));
        });
        room.Step(10);
        for (int i = 0; i < Liar; ++i) {
            auto* health = room.Find<PlayerDamageHandler>(i, victim);
            EXPECT_FLOAT_EQ(health->HealthCurrent(), health->HealthMaximal()) << "client " << i;
            EXPECT_FALSE(health->IsDead()) << "client " << i;
            EXPECT_EQ(room.Find<Effects::ZarnTemporaryEffectHandler>(i, victim)->ActiveEffectsCount(), 0)
                << "client " << i;
            EXPECT_EQ(room.Find<Battle::SyncRigidbody>(i, victim)->AppliedPushes(), 0) << "client " << i;
            EXPECT_FLOAT_EQ(room.Find<Effects::Armor>(i, victim)->DamageReduceMultiplier(), 1)
                << "client " << i;
            EXPECT_LT(glm::length(position(i) - before[i]), 0.5f) << "client " << i;
        }
        // The owner of the hero acts on hits and throws; every honest client refuses and says so once.
        EXPECT_EQ(LogCount(room.rig.App(0), call.line), 1);
    }

    // A hit from the liar's own hero is a hit like any other.
    room.rig.On(Liar, [&] {
        room.Find<PlayerDamageHandler>(Liar, victim)
            ->Damage(10, 5, room.Find<HeroGlobalDataComponent>(Liar, liars)->Data());
    });
    room.Step(10);
    for (int i = 0; i < Liar; ++i)
        EXPECT_LT(room.Find<PlayerDamageHandler>(i, victim)->HealthCurrent(),
                  room.Find<PlayerDamageHandler>(i, victim)->HealthMaximal())
            << "client " << i;
}

}  // namespace Quornix::Testing
