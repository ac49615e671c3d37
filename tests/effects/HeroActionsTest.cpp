#include <gtest/gtest.h>

#include <climits>

#include "battle/net/SyncAnimatorAccessor.h"
#include "effects/BlackBox.h"
#include "effects/Dance.h"
#include "effects/FearAction.h"
#include "effects/StunAction.h"
#include "heroes/AbstractAnimationController.h"
#include "heroes/SkinController.h"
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
    void SetUp() override {
        hero = room.Spawn(1, {0, 0, 0}, Team::TeamTwo);
        room.Seconds(1.5);
    }
    // On every client, as the resolver of each runs for its own copy of the hero.
    void AddEverywhere(const std::shared_ptr<ConflictableAction>& action) {
        for (int client : {0, 1})
            room.rig.On(client, [&] { room.Find<BlackBox>(client, hero)->Add(action->Clone()); });
    }
    bool Flag(int client, const char* name) {
        return room.rig.On(client, [&] {
            auto* skin = room.Find<Heroes::SkinController>(client, hero);
            return skin->AnimationController()->animator->GetBool(name);
        });
    }
    int Current(int client) {
        return room.rig.On(client,
                           [&] { return room.Find<BlackBox>(client, hero)->Currently()->Priority(); });
    }

    HeroRoom room{2};
    std::int32_t hero = 0;
};

}  // namespace

TEST_F(HeroActions, AStunInterruptsADanceAndEveryClientSeesTheFlags) {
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
    room.Seconds(1.1);
    for (int client : {0, 1}) {
        EXPECT_EQ(Current(client), INT_MIN) << client;
        EXPECT_FALSE(Flag(client, "stun")) << client;
        EXPECT_FALSE(Flag(client, "dance")) << "the dance was dropped on " << client;
    }
}

TEST_F(HeroActions, ARoundEndClearsAStunAtTheNextStep) {
    AddEverywhere(std::make_shared<Stun>(30));
    room.Step(3);
    ASSERT_TRUE(Flag(0, "stun"));
    for (int client : {0, 1}) room.rig.On(client, [&] { room.scenes[client].mode->EndRound(1); });
    room.Step(3);
    for (int client : {0, 1}) {
        EXPECT_FALSE(Flag(client, "stun")) << client;
        EXPECT_EQ(Current(client), INT_MIN) << client;
    }
}

TEST_F(HeroActions, AStunOfNoTimeEndsAtTheStepAfterItStarts) {
    room.rig.On(1, [&] { room.Find<BlackBox>(1, hero)->Add(std::make_shared<Stun>(0)); });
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
    rig.net.On(0, [&] { return rig.Hero(0, 1)->AddComponent<Battle::SyncAnimatorAccessor>(); });
    const std::shared_ptr<ConflictableAction> actions[] = {
        std::make_shared<FearAction>(0.5f), std::make_shared<Dance>(0.5f), std::make_shared<Stun>(0.5f)};
    for (const auto& action : actions) {
        ASSERT_TRUE(rig.Weapons(0, 1)->IsWeaponActive());
        rig.net.On(0, [&] { return rig.Hero(0, 1)->GetComponent<BlackBox>()->Add(action->Clone()); });
        rig.Step(2);
        EXPECT_FALSE(rig.Weapons(0, 1)->IsWeaponActive()) << action->Priority();
        rig.Step(40);
        EXPECT_TRUE(rig.Weapons(0, 1)->IsWeaponActive()) << action->Priority();
    }
}

}  // namespace Quornix::Testing
