// A peer in the room that writes by hand what no honest client sends: the room state the master owns,
// hits in another player's name, effects thrown by a hero it does not own or taken off that it never
// threw, armour it may not write, pushes no weapon gives, objects that are no effect. On the relay in
// this process and on the relay executable, every honest client keeps the room's keys, the hero's
// health, effects and place and the objects of its scene, and says so once per lie; the liar's own
// honest hit still lands.
#include <gtest/gtest.h>

#include <functional>
#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "battle/LevelController.h"
#include "battle/net/SyncRigidbody.h"
#include "effects/Armor.h"
#include "effects/ZarnTemporaryEffectHandler.h"
#include "platform/engine/core/GameObject.h"
#include "tests/fixtures/battle/LiarRelays.h"
#include "tests/fixtures/battle/HeroRig.h"

namespace Quornix::Testing {

using namespace Heroes;
using Net::Value;

namespace {

constexpr int Honest = 2;
// The scene-placed view of the battle scene's root.
constexpr std::int32_t LevelView = 1;

struct Targets {
    std::int32_t victim = 0;
    HeroGlobalData other;  // the honest attacker's hero
    HeroGlobalData own;    // the liar's own hero
};

struct Lie {
    const char* name;
    // What the liar sends; the table sends it twice.
    std::function<void(LyingPeer& liar, const Targets& at)> send;
    // A piece of the line the victim's owner writes once; none for a write the relay refuses.
    const char* ownerLine = nullptr;
    // The key of a room write, which the relay refuses with a line of its own.
    const char* key = nullptr;
};

Lie Write(const ForbiddenWrite& write) {
    return {write.what, [write](LyingPeer& liar, const Targets&) { SendForbiddenWrite(liar, write); },
            nullptr, write.key};
}

// A call on the victim's hero.
Lie OnVictim(const char* name, const char* method, std::function<Net::ValueArray(const Targets& at)> args,
             const char* line) {
    return {name,
            [method, args](LyingPeer& liar, const Targets& at) { liar.Call(at.victim, method, args(at)); },
            line};
}

std::vector<Lie> Lies() {
    const HeroGlobalData madeUp{Team::TeamOne, 0, 999, 999};
    std::vector<Lie> lies;
    for (const ForbiddenWrite& write : ForbiddenWrites()) lies.push_back(Write(write));
    std::vector<Lie> calls = {
        OnVictim(
            "a hit in another player's name (the kill would be theirs)", "DamageRPC",
            [](const Targets& at) {
                return Net::ValueArray{Value(100000.0f), Value(std::int32_t{5}), at.other.ToValue(), Value()};
            },
            "does not speak for the source view"),
        OnVictim(
            "a hit from a made-up player 999", "DamageRPC",
            [madeUp](const Targets&) {
                return Net::ValueArray{Value(100000.0f), Value(std::int32_t{5}), madeUp.ToValue(), Value()};
            },
            "the source of actor 999 is not the sender's"),
        OnVictim(
            "a hit without a source from a bystander", "DamageRPC",
            [](const Targets&) {
                return Net::ValueArray{Value(100000.0f), Value(std::int32_t{5}), HeroGlobalData{}.ToValue(),
                                       Value()};
            },
            "a sourceless hit comes only from the one hit or the master"),
        OnVictim(
            "an effect thrown by another player's hero", "ThrowEffectRPC",
            [](const Targets& at) {
                return Net::ValueArray{Value(std::int64_t{1}),      Value(std::int64_t{2}),
                                       Value(std::int32_t{1000}),   Value(std::int32_t{1000}),
                                       Value(at.other.OwnerViewID), Value(std::int32_t{0}),
                                       Value(std::int32_t{1000})};
            },
            "ignored ThrowEffectRPC from actor"),
        OnVictim(
            "a hit from the liar's own hero far beyond what its weapon or ulta deals", "DamageRPC",
            [](const Targets& at) {
                return Net::ValueArray{Value(100000.0f), Value(std::int32_t{5}), at.own.ToValue(), Value()};
            },
            "is more than its source deals"),
        OnVictim(
            "an effect from the liar's own hero that its weapon and ulta do not give", "ThrowEffectRPC",
            [](const Targets& at) {
                return Net::ValueArray{Value(std::int64_t{1}),    Value(std::int64_t{2}),
                                       Value(std::int32_t{1000}), Value(std::int32_t{1000}),
                                       Value(at.own.OwnerViewID), Value(std::int32_t{0}),
                                       Value(std::int32_t{1000})};
            },
            "has no effect"),
        OnVictim(
            "an immunity written by a player who neither owns the hero nor holds the room",
            "SetDamageReduceMultiplierRPC", [](const Targets&) { return Net::ValueArray{Value(2.0f)}; },
            "ignored SetDamageReduceMultiplierRPC from actor"),
        OnVictim(
            "an effect taken off that the sender never threw", "WithdrawEffectRPC",
            [](const Targets&) {
                return Net::ValueArray{Value(std::int64_t{1}), Value(std::int64_t{2}), Value(std::int32_t{1}),
                                       Value(std::int32_t{1})};
            },
            "ignored WithdrawEffectRPC from actor"),
        OnVictim(
            "the end of a damage over time the hero never threw at the sender's heroes", "StackDotRPC",
            [](const Targets&) {
                return Net::ValueArray{Value(std::int64_t{1}), Value(std::int64_t{2})};
            },
            "ignored StackDotRPC from actor"),
        OnVictim(
            "a push that flings the hero out of the map", "AddForceRPC",
            [](const Targets&) {
                return Net::ValueArray{Value(Engine::Vector3(0, 1e30f, 0)), Value(std::int32_t{1})};
            },
            "stronger than any push of the game"),
        {"a hero left in everyone's scene as an effect",
         [](LyingPeer& liar, const Targets&) {
             liar.Call(LevelView, "CreateParticleSystem",
                       {Value("Heroes/Hero"), Value(Engine::Vector3(0, 0, 0))});
         },
         "not an effect template"},
        {"a bot's template left in everyone's scene as an effect",
         [](LyingPeer& liar, const Targets&) {
             liar.Call(LevelView, "CreateParticleSystem",
                       {Value("PlayerPrefab"), Value(Engine::Vector3(0, 0, 0))});
         },
         "not an effect template"},
    };
    lies.insert(lies.end(), calls.begin(), calls.end());
    return lies;
}

// What an honest client holds that a lie could change.
struct Held {
    Net::Hashtable room;
    float health = 0;
    bool dead = false;
    int effects = 0;
    int pushes = 0;
    float armour = 0;
    Engine::Vector3 position{0};
    int effectsShown = 0;
    std::size_t objects = 0;
};

Held HeldBy(HeroRoom& room, int i, std::int32_t victim) {
    return room.rig.On(i, [&] {
        Held held;
        held.room = room.rig.Client(i).CurrentRoom()->CustomProperties();
        auto* health = room.Find<PlayerDamageHandler>(i, victim);
        held.health = health->HealthCurrent();
        held.dead = health->IsDead();
        held.effects = room.Find<Effects::ZarnTemporaryEffectHandler>(i, victim)->ActiveEffectsCount();
        held.pushes = room.Find<Battle::SyncRigidbody>(i, victim)->AppliedPushes();
        held.armour = room.Find<Effects::Armor>(i, victim)->DamageReduceMultiplier();
        held.position = room.Find<Engine::Transform>(i, victim)->Position();
        held.effectsShown = Battle::LevelController::Instance()->EffectsShown();
        held.objects = Engine::GameObject::FindObjectsOfType<Engine::Transform>(true).size();
        return held;
    });
}

void EveryLieLeavesEveryHonestClientAsWithoutTheLiar(bool onRelayExecutable) {
    LiarRelay relay(onRelayExecutable);
    ASSERT_TRUE(relay.Ready());
    HeroRoom room(Honest, GameRoom(), relay.Port());
    room.LoadGameData();
    const std::int32_t victim = room.Spawn(0, {0, 0, 0}, Team::TeamOne);
    const std::int32_t other = room.Spawn(1, {5, 0, 0}, Team::TeamTwo);
    auto liar = relay.Liar(room.rig);
    liar->Types().Register<HeroGlobalData>(HeroGlobalData::NetworkTypeCode, &HeroGlobalData::Write,
                                           &HeroGlobalData::Read);
    ASSERT_TRUE(relay.Join(room.rig, *liar, Honest));

    // The liar makes a hero of its own, as a player does, with the player id it gives itself.
    constexpr std::int16_t LiarsPlayerId = 3;
    liar->Send(Net::Msg::SetPlayerProperties{liar->Actor(), {{"ID", Value(LiarsPlayerId)}}, 0});
    Net::Msg::Instantiate hero;
    hero.viewId = liar->FirstViewId();
    hero.prefabName = std::string(HeroTemplates::Hero);
    hero.position = {-5, 0, 0};
    hero.data = PlayerData(Team::TeamTwo, LiarsPlayerId);
    liar->Send(hero);
    ASSERT_TRUE(relay.Until(room.rig, *liar, [&] {
        for (int i = 0; i < Honest; ++i)
            if (!room.Find<PlayerDamageHandler>(i, hero.viewId) || !room.Find<PlayerDamageHandler>(i, other))
                return false;
        return true;
    }));
    // The heroes come to rest on the ground first.
    relay.Frames(room.rig, *liar, 120);

    const HeroGlobalData own = room.Find<HeroGlobalDataComponent>(0, hero.viewId)->Data();
    const Targets at{victim, room.Find<HeroGlobalDataComponent>(1, other)->Data(), own};
    ASSERT_FALSE(at.other.IsEmpty());
    ASSERT_FALSE(at.own.IsEmpty());
    for (int i = 0; i < Honest; ++i) room.rig.App(i).GetLog().StartCapture();
    std::vector<Held> before;
    for (int i = 0; i < Honest; ++i) before.push_back(HeldBy(room, i, victim));

    std::int32_t mark = 0;
    for (const Lie& lie : Lies()) {
        SCOPED_TRACE(lie.name);
        for (int n = 0; n < 2; ++n) lie.send(*liar, at);
        ASSERT_TRUE(relay.Mark(room.rig, *liar, Honest, ++mark));
        relay.Frames(room.rig, *liar, 10);
        for (int i = 0; i < Honest; ++i) {
            SCOPED_TRACE("client " + std::to_string(i));
            const Held now = HeldBy(room, i, victim);
            const Held& was = before[static_cast<std::size_t>(i)];
            EXPECT_EQ(now.room, was.room);
            EXPECT_FLOAT_EQ(now.health, was.health);
            EXPECT_FALSE(now.dead);
            EXPECT_EQ(now.effects, 0);
            EXPECT_EQ(now.pushes, 0);
            EXPECT_FLOAT_EQ(now.armour, 1);
            EXPECT_LT(glm::length(now.position - was.position), 0.5f);
            EXPECT_EQ(now.effectsShown, was.effectsShown);
            EXPECT_EQ(now.objects, was.objects);
        }
        if (lie.key) {
            EXPECT_EQ(relay.RelayLines(RefusedWriteLine(liar->Actor(), lie.key)), 1);
        } else {
            // The owner of the hero acts on hits and throws; it refuses and says so once.
            EXPECT_EQ(LogCount(room.rig.App(0), lie.ownerLine), 1);
        }
    }
    // Nothing the relay refused got to the clients to be ignored.
    for (int i = 0; i < Honest; ++i) EXPECT_EQ(LogCount(room.rig.App(i), "ignored the room property"), 0);

    // A hit from the liar's own hero is a hit like any other.
    liar->Call(victim, "DamageRPC", {Value(10.0f), Value(std::int32_t{5}), own.ToValue(), Value()});
    EXPECT_TRUE(relay.Until(room.rig, *liar, [&] {
        for (int i = 0; i < Honest; ++i)
            if (HeldBy(room, i, victim).health >= before[static_cast<std::size_t>(i)].health) return false;
        return true;
    })) << "the liar's own hit lands on every honest client";
}

}  // namespace

TEST(LyingPeerCalls, EachForbiddenCallLeavesEveryHonestClientAsWithoutTheLiarOnTheRelayInThisProcess) {
    EveryLieLeavesEveryHonestClientAsWithoutTheLiar(false);
}

TEST(LyingPeerCalls, EachForbiddenCallLeavesEveryHonestClientAsWithoutTheLiarOnTheRelayExecutable) {
    EveryLieLeavesEveryHonestClientAsWithoutTheLiar(true);
}

}  // namespace Quornix::Testing
