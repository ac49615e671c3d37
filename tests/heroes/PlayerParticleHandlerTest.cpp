/*
 * Drives a hero's particle handler from either of two clients and compares the effect lists, the
 * live effects and the log on both. Effects without a lifetime go into a list with ids, those with
 * one into a separate timed list, and each list has its own cap. Calls run inside rig.On for the
 * acting client, and the room must then be stepped before the other client's state can be checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "foundation/pools/LocalObjectPool.h"
#include "heroes/PlayerParticleHandler.h"
#include "platform/engine/rendering/ParticleSystem.h"
#include "tests/fixtures/battle/HeroRig.h"

namespace Quornix::Testing {

using namespace Heroes;

namespace {

using Net::RpcTarget;
using Net::Value;
using P = PlayerParticleHandler;

constexpr const char* FirePath = "ParticleSystems/Character_Fire_vfx";
constexpr const char* HealPath = "ParticleSystems/Heal_Dot";

class HeroParticleLists : public ::testing::Test {
protected:
    HeroRoom room{2};
    std::int32_t hero = 0;

    // Order matters: each client gets its pool before the hero spawns, and log capture starts last
    // so that lines from the spawn are not counted.
    void SetUp() override {
        // The pool takes its effects back when their time is up.
        for (int i = 0; i < room.Count(); ++i)
            room.rig.On(i, [] {
                return Engine::GameObject::Create("Pool")->AddComponent<Foundation::LocalObjectPool>();
            });
        hero = room.Spawn(0, {0, 0, 0});
        room.Seconds(1.5);  // the spawn hop lands
        for (int i = 0; i < room.Count(); ++i) room.rig.App(i).GetLog().StartCapture();
    }
    P* Handler(int client) { return room.Find<P>(client, hero); }
    // Calls of client `sender` on the hero's view, in one frame.
    void Send(int sender, const char* method, const Net::ValueArray& args, int times = 1) {
        // The view is looked up inside On because each client has its own network and its own copy
        // of the hero's view.
        room.rig.On(sender, [&] {
            auto* view = Net::Network::Of(room.rig.App(sender)).FindView(hero);
            // No step runs between the calls, so the handler has to bound the whole burst without
            // help from effects expiring.
            for (int k = 0; k < times; ++k) view->RPC(method, RpcTarget::All, args);
        });
    }
    // Counts particle systems whose name equals the path exactly. The active check leaves out
    // objects that are switched off, such as those lying in the pool.
    int ActiveEffects(int client, const std::string& path) {
        return room.rig.On(client, [&] {
            int n = 0;
            for (auto* ps : Engine::GameObject::FindObjectsOfType<Engine::ParticleSystem>())
                if (ps->gameObject()->Name() == path && ps->gameObject()->ActiveInHierarchy()) ++n;
            return n;
        });
    }
    // Counts are totals since SetUp, because reading the captured lines does not clear them. A
    // test can therefore ask for several fragments in turn.
    int LogLines(int client, const std::string& fragment) {
        const auto lines = room.rig.App(client).GetLog().Captured();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const Engine::LogLine& l) {
            return l.text.find(fragment) != std::string::npos;
        }));
    }
};

TEST_F(HeroParticleLists, APeersFloodStaysBoundedAndTheIdsStayInStep) {
    // Must exceed both caps, or nothing is dropped and the checks on the limits and the first id
    // fail.
    constexpr int Flood = 500;
    const auto body = Value(static_cast<std::int32_t>(P::Position::Body));
    const auto fire = Value(static_cast<std::int32_t>(P::BodyParticle::Fire));
    const auto heal = Value(static_cast<std::int32_t>(P::BodyParticle::Heal));
    Send(1, "CreateParticleRPC", {body, fire}, Flood);
    // 1e30 is huge but finite and positive, so it is accepted, and no timed effect expires before
    // the counts are taken.
    Send(1, "CreateParticleWithLifetimeRPC", {body, heal, Value(1e30f)}, Flood);
    // Lifetimes the pool would read as "keep for good", or no time at all: refused.
    for (float bad :
         {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
        Send(1, "CreateParticleWithLifetimeRPC", {body, heal, Value(bad)});
    room.Step(5);
    for (int i = 0; i < room.Count(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Handler(i)->ListedCount(), P::MaxListedEffects);
        EXPECT_EQ(Handler(i)->TimedCount(), P::MaxTimedEffects);
        EXPECT_EQ(ActiveEffects(i, FirePath), static_cast<int>(P::MaxListedEffects))
            << "the dropped went back";
        EXPECT_EQ(ActiveEffects(i, HealPath), static_cast<int>(P::MaxTimedEffects));
        // Each list overflows many times in the flood but reports it once, which keeps a peer from
        // filling the log.
        EXPECT_EQ(LogLines(i, "the oldest are dropped"), 2) << "once for each list";
        // Once per reason: the infinite lifetime repeats the NaN's and is held back.
        EXPECT_EQ(LogLines(i, "ignored CreateParticleWithLifetimeRPC"), 3);
        // Ids start at 0 and rise by one, and the oldest go first. With a cap of 100, for example,
        // ids 0 to 399 would be gone and 400 would lead the list.
        EXPECT_EQ(Handler(i)->FirstListedId(), Flood - static_cast<int>(P::MaxListedEffects));
    }
    // The owner's next effect gets the same id everywhere, and its destruction finds it everywhere.
    const int id = room.rig.On(0, [&] { return Handler(0)->CreateParticle(P::Position::Body, 2); });
    room.Step(5);
    // The flood used ids 0 to 499, so the next is 500. The timed and refused effects took none; if
    // they did on one client alone, later ids would name different effects on each.
    EXPECT_EQ(id, Flood);
    for (int i = 0; i < room.Count(); ++i) {
        const auto created = Handler(i)->Created();
        // Calling back() on an empty list is undefined, so the test has to stop here rather than
        // carry on.
        ASSERT_FALSE(created.empty());
        ASSERT_TRUE(created.back()) << i;
        EXPECT_EQ(created.back()->Name(), "ParticleSystems/Poison_Dot") << i;
    }
    room.rig.On(0, [&] { Handler(0)->DestroyParticle(id); });
    room.Step(5);
    for (int i = 0; i < room.Count(); ++i) {
        EXPECT_EQ(ActiveEffects(i, "ParticleSystems/Poison_Dot"), 0) << i;
        // A missed lookup logs this text, so its absence shows that id 500 was found on both
        // clients.
        EXPECT_EQ(LogLines(i, "particle for destroy is null"), 0) << i;
    }
}

TEST_F(HeroParticleLists, EffectsLeaveTheListsWhenTheirTimeIsUp) {
    room.rig.On(0, [&] {
        auto* handler = Handler(0);
        handler->CreateParticle(P::Position::Body, static_cast<int>(P::BodyParticle::Fire));
        // The third argument is a lifetime in seconds and puts this effect in the timed list, so
        // it does not count among the listed ones.
        handler->CreateParticle(P::Position::Body, static_cast<int>(P::BodyParticle::Heal), 5);
        // High above the ground a floor effect lists a stand-in object.
        room.Find<PlayerLogicRoot>(0, hero)->transform()->SetPosition({0, 10, 0});
        handler->CreateParticle(P::Position::Floor, static_cast<int>(P::FloorParticle::Fire));
    });
    room.Step(5);
    for (int i = 0; i < room.Count(); ++i) {
        EXPECT_EQ(Handler(i)->ListedCount(), 2u) << i;
        EXPECT_EQ(Handler(i)->TimedCount(), 1u) << i;
    }
    // Half a second more than the lifetime leaves room for the message to arrive and for the frame
    // that removes the entry.
    room.Seconds(5.5);
    for (int i = 0; i < room.Count(); ++i) {
        EXPECT_EQ(Handler(i)->TimedCount(), 0u) << "the timed effect's 5 s are up on " << i;
        EXPECT_EQ(Handler(i)->ListedCount(), 2u) << i;
    }
    // The untimed ones are listed for as long as the pool lends them.
    room.rig.Step(100, 10.0);
    for (int i = 0; i < room.Count(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Handler(i)->ListedCount(), 0u);
        EXPECT_EQ(ActiveEffects(i, FirePath), 0);
        EXPECT_EQ(
            room.rig.On(i,
                        [] {
                            int n = 0;
                            for (auto* t : Engine::GameObject::FindObjectsOfType<Engine::Transform>(true))
                                n += t->gameObject()->Name() == "empty";
                            return n;
                        }),
            0)
            << "the stand-in went with its entry";
    }
    // A late destruction of an expired effect finds nothing, and the pool's objects stay its own.
    room.rig.On(0, [&] { Handler(0)->DestroyParticle(0); });
    room.Step(5);
    // Id 0 was the body Fire, the first untimed effect of this fresh room. One request reaches
    // both clients, and each logs a single miss.
    for (int i = 0; i < room.Count(); ++i) EXPECT_EQ(LogLines(i, "particle for destroy is null"), 1) << i;
}

}  // namespace
}  // namespace Quornix::Testing
