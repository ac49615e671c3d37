/*
 * Checks the rules a hero's weapon keeps while attacking: walls and team membership stop damage,
 * the attack gate reopens on time, a melee swing hits several enemies at once, and only the owner
 * starts an attack. Most tests spawn heroes in a WeaponRig, step until they exist on the clients,
 * disarm those that should only be targets, and compare health after more frames. The gate test
 * drives the weapon action by hand with small time steps, and the last test checks the throw
 * calculation without any heroes.
 */
#include <gtest/gtest.h>

#include "heroes/weapons/ExplosionWeaponAction.h"
#include "tests/fixtures/battle/WeaponRig.h"

namespace Quornix::Testing {

using namespace Heroes;

namespace {

constexpr int Uzi = 5;
constexpr int Hammer = 4;
constexpr int Shotgun = 22;

// With 20 damage, one swing leaves 80 of 100 health and a second would leave 60, so the melee test
// can count swings.
WeaponServer Melee() {
    WeaponServer s = Gun();
    s.Damage = 20;
    s.WeaponDistance = 3;
    s.TargetWidth = 3;
    return s;
}

// The shotgun and the uzi share the same numbers, so any difference between them comes from the
// weapon id.
std::vector<TestWeapon> Arsenal() {
    return {{Uzi, Gun(), ""}, {Hammer, Melee(), ""}, {Shotgun, Gun(), ""}};
}

// The second half repeats the first with a wall between the heroes. The unwalled run proves that
// the shooter does hit from this distance, so full health behind the wall means something.
TEST(WeaponSystemTest, GunHitsTheEnemyOnEveryClientAndAWallStopsIt) {
    WeaponRig rig(2, Arsenal());
    rig.Spawn(0, Team::TeamOne, 1, Uzi, {0, 0, 0});
    rig.Spawn(1, Team::TeamTwo, 2, Uzi, {0, 0, 6}, 180);
    rig.Step(10);
    rig.Disarm(1, 2);
    rig.Step(60);
    EXPECT_LT(rig.Health(0, 2), 100);
    EXPECT_EQ(rig.Health(0, 2), rig.Health(1, 2));

    WeaponRig walled(2, Arsenal());
    walled.Wall({0, 1.5f, 3}, {6, 3, 0.5f});
    walled.Spawn(0, Team::TeamOne, 1, Uzi, {0, 0, 0});
    walled.Spawn(1, Team::TeamTwo, 2, Uzi, {0, 0, 6}, 180);
    walled.Step(10);
    walled.Disarm(1, 2);
    walled.Step(60);
    EXPECT_EQ(walled.Health(0, 2), 100);
    EXPECT_EQ(walled.Health(1, 2), 100);
}

// Neither hero is disarmed and they face each other, so either would be hurt if aiming ignored
// teams.
TEST(WeaponSystemTest, OwnTeamTakesNoDamage) {
    WeaponRig rig(2, Arsenal());
    rig.Spawn(0, Team::TeamOne, 1, Uzi, {0, 0, 0});
    rig.Spawn(1, Team::TeamOne, 2, Uzi, {0, 0, 5}, 180);
    rig.Step(60);
    EXPECT_EQ(rig.Health(0, 2), 100);
    EXPECT_EQ(rig.Health(1, 1), 100);
    // A direct damage request against a teammate does nothing either.
    rig.net.On(0, [&] {
        auto* ws = rig.Weapons(0, 1);
        int raised = 0;
        ws->SubscribeDamageApplied([&](DamageHandler*, float) { ++raised; });
        auto* th = rig.Hero(0, 2)->GetComponent<DamageHandler>();
        // Skips aiming altogether, so the damage path must check the team by itself.
        ws->Action()->ApplyDamage(th, 50);
        EXPECT_EQ(raised, 0);
        return 0;
    });
    rig.Step(5);
    EXPECT_EQ(rig.Health(1, 2), 100);
}

// The enemy stands 30 m away, out of the gun's reach, so the hero starts no attack of its own that
// would move the gate during the timing.
TEST(WeaponSystemTest, AttackGateReopensAfterRateTimesMultiplierLessTheFrameOffset) {
    WeaponRig rig(1, Arsenal());
    rig.Spawn(0, Team::TeamOne, 1, Uzi, {0, 0, 0});
    rig.Spawn(0, Team::TeamTwo, 2, Uzi, {0, 0, 30});
    rig.Step(5);
    rig.net.On(0, [&] {
        auto* action = rig.Weapons(0, 1)->Action();
        action->AttackSpeedMultiplier = 0.8f;
        action->isCanAttack = false;
        action->EndAttackingWithDelay(0.5f);  // 0.5 x 0.8 - 0.06 = 0.34 s
        return 0;
    });
    auto open = [&] { return rig.net.On(0, [&] { return rig.Weapons(0, 1)->Action()->isCanAttack; }); };
    rig.Step(20, 0.01);  // 0.20 s
    EXPECT_FALSE(open());
    // The two checks around the expected 0.34 s are one 0.01 s step away on each side, so a delay
    // that ignored the multiplier or the offset would fail one of them.
    rig.Step(13, 0.01);  // 0.33 s
    EXPECT_FALSE(open());
    rig.Step(2, 0.01);  // 0.35 s
    EXPECT_TRUE(open());
    // A rate of 0 reopens on the next frame.
    rig.net.On(0, [&] {
        auto* action = rig.Weapons(0, 1)->Action();
        action->isCanAttack = false;
        action->EndAttackingWithDelay(0);
        return 0;
    });
    // Even with nothing to wait for, the gate stays closed within the same frame; the step below
    // opens it.
    EXPECT_FALSE(open());
    rig.Step(1);
    EXPECT_TRUE(open());
}

// The wall covers x from 1 to 3 and z from 2.75 to 3.25. The line from the shooter to hero 3
// reaches x = 1 at z = 3 and so cuts its corner, while the line to hero 2 stays at x = 0.
TEST(WeaponSystemTest, ShotgunSkipsAHiddenHero) {
    WeaponRig rig(2, Arsenal());
    rig.Wall({2, 1.5f, 3}, {2, 3, 0.5f});
    rig.Spawn(0, Team::TeamOne, 1, Shotgun, {0, 0, 0});
    rig.Spawn(1, Team::TeamTwo, 2, Uzi, {0, 0, 6}, 180);
    rig.Spawn(1, Team::TeamTwo, 3, Uzi, {2, 0, 6}, 180);  // behind the wall, inside the box
    rig.Step(10);
    rig.Disarm(1, 2);
    rig.Disarm(1, 3);
    rig.Step(40);
    EXPECT_LT(rig.Health(1, 2), 100);
    EXPECT_EQ(rig.Health(1, 3), 100);
}

// All three others stand within the 3 m reach, at about 2, 2.4 and 2.2 m, so only the team can
// spare hero 4.
TEST(WeaponSystemTest, MeleeHitsBothEnemiesInItsBoxAndNotTheTeammate) {
    WeaponRig rig(3, Arsenal());
    rig.Spawn(0, Team::TeamOne, 1, Hammer, {0, 0, 0});
    rig.Spawn(1, Team::TeamTwo, 2, Hammer, {0, 0, 2}, 180);
    rig.Spawn(1, Team::TeamTwo, 3, Hammer, {1, 0, 2.2f}, 180);
    rig.Spawn(2, Team::TeamOne, 4, Hammer, {-1, 0, 2});
    rig.Step(10);
    for (auto [client, id] : {std::pair{1, 2}, {1, 3}, {2, 4}}) rig.Disarm(client, id);
    rig.net.On(0, [&] {
        // One attack only: the hero stops aiming after its first.
        auto* ws = rig.Weapons(0, 1);
        // Hiding the weapon at the first damage must not cut the swing short: the second enemy
        // still has to lose its 20.
        ws->SubscribeDamageApplied([ws](DamageHandler*, float) { ws->HideWeapon(); });
        return 0;
    });
    rig.Step(30);
    for (int client = 0; client < 3; ++client) {
        EXPECT_EQ(rig.Health(client, 2), 80) << client;
        EXPECT_EQ(rig.Health(client, 3), 80) << client;
        EXPECT_EQ(rig.Health(client, 4), 100) << client;
    }
}

// Another client telling the owner's copy that a target was found does not make the hero attack.
TEST(WeaponSystemTest, OnlyTheOwnerStartsItsHerosAttacks) {
    WeaponRig rig(3, Arsenal());
    rig.Bystander(0, Team::TeamOne, 1, {0, 0, 0});
    rig.Bystander(1, Team::TeamTwo, 2, {0, 0, 5}, 180);
    rig.Step(3);
    // The view id is the same on every client, so client 2 can use it to find its own copy of the
    // shooter.
    const std::int32_t view =
        rig.net.On(0, [&] { return rig.Hero(0, 1)->GetComponent<Net::NetworkView>()->ViewId(); });
    // Repeats the call every frame for 60 frames, so that a single moment at which it was ignored
    // cannot pass the test.
    for (int frame = 0; frame < 60; ++frame) {
        rig.net.On(2, [&] {
            auto* shooter = Net::Network::Get().FindView(view);
            return shooter &&
                   shooter->RPC("TargetFoundRPC", Net::RpcTarget::All, {Net::Value(std::int32_t{2})});
        });
        rig.Step();
    }
    rig.Step(30);
    for (int client = 0; client < 3; ++client) EXPECT_EQ(rig.Health(client, 2), 100) << client;
    EXPECT_EQ(rig.net.On(0, [&] { return rig.Weapons(0, 1)->CurrentTargetId(); }),
              WeaponSystem::EMPTY_TARGET_ID);
}

TEST(WeaponSystemTest, ThrowFormulaAndItsFallback) {
    Engine::Application app;
    Engine::Application::Scope scope(app);
    const float g = std::fabs(Engine::Physics::Gravity().y);
    ThrowForce level = ExplosionWeaponAction::CalculateThrowForce(10, 0, 45);
    EXPECT_TRUE(level.exact);
    // On level ground the range is v² · sin(2 · angle) / g, and at 45 degrees the sine is 1, so 10
    // m needs v = sqrt(10 g).
    EXPECT_NEAR(std::hypot(level.forward, level.up), std::sqrt(10 * g), 1e-3);
    // A target too high for the angle, or no distance at all, falls back to a finite level throw.
    for (auto [d, h] : {std::pair{4.0f, 10.0f}, {0.0f, 0.0f}, {0.0f, -3.0f}}) {
        // At 45 degrees the aim line is only 4 m high after 4 m, so no speed reaches a height of
        // 10. With no distance there is no arc to solve, yet the throw must still go upwards.
        ThrowForce f = ExplosionWeaponAction::CalculateThrowForce(d, h, 45);
        EXPECT_FALSE(f.exact);
        EXPECT_TRUE(std::isfinite(f.forward) && std::isfinite(f.up));
        EXPECT_GT(f.up, 0);
    }
}

}  // namespace
}  // namespace Quornix::Testing
