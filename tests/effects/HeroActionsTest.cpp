/*
 * Checks how a hero's action resolver, the BlackBox, chooses between dance, stun, fear, death and
 * flight by priority. A test adds actions, steps the room so that they take effect, and reads the
 * priority of the current one, where INT_MIN stands for idleness. On the way it looks at what the
 * actions cause: animation flags on each client and the weapon put away. The last tests cover the
 * flight, which finishes even when something stronger arrives.
 */
#include <gtest/gtest.h>

#include <climits>

#include "battle/net/SyncAnimatorAccessor.h"
#include "effects/actions/BlackBox.h"
#include "effects/actions/Catapulta.h"
#include "effects/actions/Dance.h"
#include "effects/actions/DeathAction.h"
#include "effects/actions/FearAction.h"
#include "effects/actions/StunAction.h"
#include "heroes/AbstractAnimationController.h"
#include "heroes/CatapultSplineMovement.h"
#include "heroes/SkinController.h"
#include "heroes/weapons/WeaponSystem.h"
#include "platform/engine/core/Spline.h"
#include "platform/engine/rendering/Animator.h"
#include "tests/fixtures/battle/HeroRig.h"
#include "tests/fixtures/battle/WeaponRig.h"

using namespace Quornix;
using namespace Quornix::Effects;
using namespace Quornix::Effects::ActionResolver;
using Heroes::Team;

namespace Quornix::Testing {

namespace {

// A hero of client 1 seen by two clients, with the animation flags of its skin on each.
class HeroActions : public ::testing::Test {
protected:
    // The hero belongs to client 1, and the 1.5 s let its spawn hop land.
    void SetUp() override {
        hero = room.Spawn(1, {0, 0, 0}, Team::TeamTwo);
        room.Seconds(1.5);
    }
    // On every client, as the resolver of each runs for its own copy of the hero.
    void AddEverywhere(const std::shared_ptr<ConflictableAction>& action) {
        // Each client gets its own clone, because an action runs inside one resolver and must not
        // share its progress with another.
        for (int client : {0, 1})
            room.rig.On(client, [&] { room.Find<BlackBox>(client, hero)->Add(action->Clone()); });
    }
    // Reads the flag from the animator of the skin on that client, so it shows what a player there
    // would see.
    bool Flag(int client, const char* name) {
        return room.rig.On(client, [&] {
            auto* skin = room.Find<Heroes::SkinController>(client, hero);
            return skin->AnimationController()->animator->GetBool(name);
        });
    }
    // The priority serves as the name of the action: Stun::PRIORITY means that a stun is running,
    // INT_MIN that nothing is.
    int Current(int client) {
        return room.rig.On(client,
                           [&] { return room.Find<BlackBox>(client, hero)->Currently()->Priority(); });
    }

    HeroRoom room{2};
    std::int32_t hero = 0;
};

}  // namespace

TEST_F(HeroActions, AStunInterruptsADanceAndEveryClientSeesTheFlags) {
    // Ten seconds outlast the test, so only the stun can end this dance.
    AddEverywhere(std::make_shared<Dance>(10));
    room.Step(3);
    for (int client : {0, 1}) {
        EXPECT_EQ(Current(client), Dance::PRIORITY) << client;
        EXPECT_TRUE(Flag(client, "dance")) << client;
    }
    AddEverywhere(std::make_shared<Stun>(1));
    room.Step(3);
    for (int client : {0, 1}) {
        EXPECT_EQ(Current(client), Stun::PRIORITY) << "the stun starts in the step that ends the dance";
        EXPECT_FALSE(Flag(client, "dance")) << client;
        EXPECT_TRUE(Flag(client, "stun")) << client;
    }
    // A dance does not outrank a stun; after the stun the hero is idle.
    AddEverywhere(std::make_shared<Dance>(10));
    // With the three frames before it this makes about 1.15 s, past the 1 s stun. The second dance
    // would still have most of its 10 s left, so idleness proves that it was dropped and not
    // queued.
    room.Seconds(1.1);
    for (int client : {0, 1}) {
        EXPECT_EQ(Current(client), INT_MIN) << client;
        EXPECT_FALSE(Flag(client, "stun")) << client;
        EXPECT_FALSE(Flag(client, "dance")) << "the dance was dropped on " << client;
    }
}

TEST_F(HeroActions, ARoundEndClearsAStunAtTheNextStep) {
    // The 30 s are far from over when the round ends, so only the round end can clear the stun.
    AddEverywhere(std::make_shared<Stun>(30));
    room.Step(3);
    ASSERT_TRUE(Flag(0, "stun"));
    // Each client has its own mode object, so the round has to be ended on both.
    for (int client : {0, 1}) room.rig.On(client, [&] { room.scenes[client].mode->EndRound(1); });
    room.Step(3);
    for (int client : {0, 1}) {
        EXPECT_FALSE(Flag(client, "stun")) << client;
        EXPECT_EQ(Current(client), INT_MIN) << client;
    }
}

TEST_F(HeroActions, AStunOfNoTimeEndsAtTheStepAfterItStarts) {
    room.rig.On(1, [&] { room.Find<BlackBox>(1, hero)->Add(std::make_shared<Stun>(0)); });
    // The first step starts the stun and the second finds its time used up, so even a stun of 0 s
    // is current for one step.
    room.Step(1);
    EXPECT_EQ(Current(1), Stun::PRIORITY);
    room.Step(1);
    EXPECT_EQ(Current(1), INT_MIN);
}

TEST(ControlActions, FearDanceAndStunPutTheWeaponAwayWhileTheyLast) {
    constexpr int Uzi = 5;
    WeaponRig rig(1, {{Uzi, Gun(), ""}});
    rig.Spawn(0, Team::TeamOne, 1, Uzi, {0, 0, 0});
    rig.Step(10);
    // Given to the rig's hero by hand, before the first action is added.
    rig.net.On(0, [&] { return rig.Hero(0, 1)->AddComponent<Battle::SyncAnimatorAccessor>(); });
    const std::shared_ptr<ConflictableAction> actions[] = {
        std::make_shared<FearAction>(0.5f), std::make_shared<Dance>(0.5f), std::make_shared<Stun>(0.5f)};
    for (const auto& action : actions) {
        // From the second round on, this also checks that the action before gave the weapon back.
        ASSERT_TRUE(rig.Weapons(0, 1)->IsWeaponActive());
        rig.net.On(0, [&] { return rig.Hero(0, 1)->GetComponent<BlackBox>()->Add(action->Clone()); });
        rig.Step(2);
        EXPECT_FALSE(rig.Weapons(0, 1)->IsWeaponActive()) << action->Priority();
        // Together with the two steps above that is 42 frames, about 0.7 s, so an action of 0.5 s
        // is over.
        rig.Step(40);
        EXPECT_TRUE(rig.Weapons(0, 1)->IsWeaponActive()) << action->Priority();
    }
}

namespace {

// A flight path of each client, 30 m along z from the hero's place.
Engine::Spline* FlightPath() {
    // Created in the application that is current at the call, so the helper has to be called from
    // inside On.
    auto* g = Engine::GameObject::Create("Flight");
    auto* spline = g->AddComponent<Engine::Spline>();
    spline->mode = Engine::SplineMode::Linear;
    for (const Engine::Vector3 p :
         {Engine::Vector3{0, 1, 0}, Engine::Vector3{0, 8, 15}, Engine::Vector3{0, 1, 30}}) {
        auto* point = Engine::GameObject::Create("P");
        // The points become children of the spline's object without keeping their world place, and
        // then get local positions. The path rises from 1 m to 8 m at half way and comes down to 1
        // m.
        point->transform()->SetParent(g->transform(), false);
        point->transform()->SetLocalPosition(p);
    }
    return spline;
}

}  // namespace

// What comes while a hero flies waits for the landing: a flight ignores the resolver's stop. Only a newcomer
// that outranks the flight is queued, and the highest of the queue takes over at the landing.
TEST_F(HeroActions, NewcomersDuringAFlightWaitForTheLanding) {
    // The last field is the priority expected after the landing.
    struct Case {
        const char* name;
        std::vector<std::shared_ptr<ConflictableAction>> newcomers;
        int after;
    };
    // Dance and stun come in both orders, so the result cannot depend on which was added first.
    // The second flight only equals the running one, is therefore not queued, and leaves the hero
    // idle. Its null path is never flown.
    const Case cases[] = {
        {"death", {std::make_shared<DeathAction>(Heroes::HeroGlobalData{}, 5)}, INT_MAX},
        {"stun", {std::make_shared<Stun>(30)}, Stun::PRIORITY},
        {"dance then stun", {std::make_shared<Dance>(30), std::make_shared<Stun>(30)}, Stun::PRIORITY},
        {"stun then dance", {std::make_shared<Stun>(30), std::make_shared<Dance>(30)}, Stun::PRIORITY},
        {"a second flight", {std::make_shared<Catapulta>(nullptr, 5)}, INT_MIN},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh room with one client, so no flight or queue is carried over into
        // the next.
        HeroRoom flight{1};
        const std::int32_t flyer = flight.Spawn(0, {0, 0, 0}, Team::TeamTwo);
        flight.Seconds(1);
        auto* box = flight.Find<BlackBox>(0, flyer);
        auto* movement = flight.Find<Heroes::CatapultSplineMovement>(0, flyer);
        flight.rig.On(0, [&] { box->Add(std::make_shared<Catapulta>(FlightPath(), 5)); });
        flight.Step(2);
        // Without a flight under way the newcomers would start at once and the case would prove
        // nothing.
        ASSERT_TRUE(movement->InFlight()) << c.name;
        flight.rig.On(0, [&] {
            // The table holds the patterns, and the resolver gets clones.
            for (const auto& action : c.newcomers) box->Add(action->Clone());
        });
        flight.Seconds(3);
        EXPECT_EQ(box->Currently()->Priority(), Catapulta::PRIORITY) << c.name << ": the flight goes on";
        EXPECT_TRUE(movement->InFlight()) << c.name;
        // The flight component switches itself off at the landing. The limit of 3600 frames, one
        // minute, keeps a flight that never lands from hanging the test, and the assertion after
        // the loop then fails.
        for (int frame = 0; frame < 60 * 60 && movement->Enabled(); ++frame) flight.Step(1);
        ASSERT_FALSE(movement->Enabled()) << c.name;
        // Gives the resolver time to drop the finished flight and start the best of its queue.
        flight.Step(2);
        EXPECT_EQ(box->Currently()->Priority(), c.after) << c.name << ": the landing hands over";
    }
}

// A flight does not outrank anything but idleness, and a hero without the flight component is not thrown.
TEST_F(HeroActions, AFlightStartsOnlyFromIdlenessAndNeedsTheFlightComponent) {
    room.rig.On(1, [&] {
        auto* box = room.Find<BlackBox>(1, hero);
        box->Add(std::make_shared<Dance>(30));
    });
    room.Step(2);
    room.rig.On(1, [&] {
        // The refusal is known from the return value at once, without a step.
        EXPECT_FALSE(room.Find<BlackBox>(1, hero)->Add(std::make_shared<Catapulta>(FlightPath(), 5)));
    });
    room.rig.On(1, [&] {
        // An object with nothing but the resolver, so the flight finds no component to carry it.
        auto* bare = Engine::GameObject::Create("Bare");
        auto* box = bare->AddComponent<BlackBox>();
        box->Add(std::make_shared<Catapulta>(FlightPath(), 5));
        return box;
    });
    room.Step(1);
    room.rig.On(1, [&] {
        auto* box = Engine::GameObject::Find("Bare")->GetComponent<BlackBox>();
        // The flight is accepted from idleness and is current for one step, since the missing
        // component shows only once it runs.
        EXPECT_EQ(box->Currently()->Priority(), Catapulta::PRIORITY);
    });
    room.Step(1);
    room.rig.On(1, [&] {
        auto* box = Engine::GameObject::Find("Bare")->GetComponent<BlackBox>();
        EXPECT_EQ(box->Currently()->Priority(), INT_MIN) << "without the flight component it is over at once";
    });
}

}  // namespace Quornix::Testing
