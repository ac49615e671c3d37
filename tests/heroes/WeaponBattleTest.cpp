/*
 * Plays whole weapon actions on several simulated clients and checks that they agree on the
 * outcome: a grenade's blast, a thrown grenade's landing point, the choice of a target and a duel
 * to the death. Each test builds a WeaponRig from Arsenal, spawns heroes under an owning client,
 * steps frames so that spawns and calls spread, and then reads health or effects client by client.
 * The aiming test differs in that it calls the aiming systems directly on one client. Damage and
 * reach come from the rows below, so the expected health values depend on them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "heroes/DamageHandler.h"
#include "heroes/aiming/GunAimingSystem.h"
#include "heroes/weapons/ExplosionWeaponAction.h"
#include "tests/fixtures/battle/WeaponRig.h"

namespace Quornix::Testing {

using namespace Heroes;

namespace {

constexpr int Grenade = 1;  // GeneralGrenade: goes off on contact
constexpr int Hammer = 4;
constexpr int Uzi = 5;

// The distance is a parameter because the aiming table needs a hammer that reaches as far as the
// guns, while the duel uses the short default.
WeaponServer Melee(float distance = 3) {
    WeaponServer s = Gun();
    s.Damage = 25;
    s.RateOfFire = 0.8f;
    s.WeaponDistance = distance;
    s.TargetWidth = 3;
    return s;
}
// The 30 damage is what turns 100 health into the 70 that the explosion test looks for.
WeaponServer Thrown() {
    WeaponServer s = Gun();
    s.Damage = 30;
    s.WeaponDistance = 12;
    s.ExplosionDamageRadius = 5;
    s.ExplosionTargetRadius = 2;
    return s;
}

// Only the grenade row names a template, since it is the one weapon here that puts an object of
// its own into the world.
std::vector<TestWeapon> Arsenal(float meleeDistance = 3) {
    return {{Uzi, Gun(), ""}, {Hammer, Melee(meleeDistance), ""}, {Grenade, Thrown(), GrenadeTemplate}};
}

// A running count kept by that client's level controller, so tests compare it with an earlier
// reading or with a fresh rig.
int EffectsShown(WeaponRig& rig, int client) {
    return rig.net.On(client, [] { return Battle::LevelController::Instance()->EffectsShown(); });
}

// Twelve heroes stand inside one blast, two more than the ten it may hit. Which ones are spared is
// left open; the test fixes only how many are hit and that all clients name the same ones.
TEST(WeaponBattleTest, ExplosionDamagesAtMostTenAndEveryClientShowsTheEffect) {
    WeaponRig rig(3, Arsenal());
    constexpr int Count = 12;
    for (int i = 0; i < Count; ++i) {
        const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / Count;
        // Spread evenly on a circle of 3 m, inside the 5 m damage radius: i = 3 gives a quarter
        // turn and the place (3, 0, 0). Distance therefore spares nobody, and only the cap can.
        rig.Spawn(1, Team::TeamTwo, static_cast<std::int16_t>(10 + i), Uzi,
                  {3 * std::sin(a), 0, 3 * std::cos(a)});
    }
    rig.Step(10);
    for (int i = 0; i < Count; ++i) rig.Disarm(1, 10 + i);
    rig.net.On(0, [] {
        HeroGlobalData thrower;
        // No hero with this id is spawned; the grenade carries its thrower's id and team in its
        // own data.
        thrower.SetData(1, Team::TeamOne, 0, 1);
        const Weapon weapon = WeaponsStaticLib::GetWeapon(Grenade, 0);
        // Dropped from a metre up: it goes off when it touches the ground.
        return Net::Network::Get().Instantiate(
            GrenadeTemplate, {0, 1, 0}, Engine::Quat::Identity(), 0,
            Explosion::GetGrenadeData(weapon, thrower, {0, 0, 1}, false, BoomEffect, 0, 0));
    });
    rig.Step(90);
    for (int client = 0; client < 3; ++client) {
        int hit = 0;
        for (int i = 0; i < Count; ++i) {
            const float health = rig.Health(client, 10 + i);
            // Exactly 70 also shows that no hero is hit twice by the same blast, which would leave
            // 40.
            EXPECT_TRUE(health == 100 || health == 70) << health;
            hit += health == 70;
            // Client 1 owns these heroes, so its values are the reference for the other clients.
            EXPECT_EQ(health, rig.Health(1, 10 + i));
        }
        EXPECT_EQ(hit, static_cast<int>(Explosion::MAX_TARGETS)) << client;
        EXPECT_EQ(EffectsShown(rig, client), 1) << client;
    }
}

// Client 0 throws and client 1 is asked where the effect appeared, so the landing point is checked
// as another client sees it. The second target lies off the z axis, 5 m away, which tests the
// direction as well as the force.
TEST(WeaponBattleTest, GrenadeThrownAtFortyFiveDegreesLandsAtTheTarget) {
    WeaponRig rig(2, Arsenal());
    rig.Spawn(0, Team::TeamOne, 1, Grenade, {0, 0, 0});
    rig.Step(10);
    for (const Engine::Vector3 target : {Engine::Vector3(0, 0, 8), Engine::Vector3(3, 0, 4)}) {
        const int before = EffectsShown(rig, 1);
        const Engine::Vector3 start = rig.net.On(0, [&] {
            auto* ws = rig.Weapons(0, 1);
            auto* action = dynamic_cast<ExplosionWeaponAction*>(ws->Action());
            EXPECT_NE(action, nullptr);
            EXPECT_FLOAT_EQ(action->ThrowAngle(), 45);
            // Closes the attack gate by hand, because CheatAttack is called here directly and not
            // from the hero's own attack.
            action->isCanAttack = false;
            action->CheatAttack(target);
            return ws->VisualData()->AttackStartPoint()->Position();
        });
        rig.Step(180);
        // Stops the test if no new effect came, since the last effect position would then not
        // belong to this throw.
        ASSERT_EQ(EffectsShown(rig, 1), before + 1);
        const Engine::Vector3 landed =
            rig.net.On(1, [] { return Battle::LevelController::Instance()->LastEffectPosition(); });
        // The grenade's own radius and the last physics step allow a few centimetres.
        EXPECT_NEAR(landed.x, target.x, 0.25f) << "from " << start.x << "," << start.z;
        EXPECT_NEAR(landed.z, target.z, 0.25f) << "from " << start.x << "," << start.z;
        rig.Step(60);  // the gate reopens
    }
}

// One aiming choice: where the targets stand (team two unless given), which are invulnerable, an
// optional wall, and which id each kind reports (0: none).
struct AimCase {
    const char* name;
    // Target i is spawned with id 100 + i, so the order here decides both the ids and who wins a
    // tie.
    std::vector<Engine::Vector3> targets;
    std::vector<int> invulnerable;  // indexes into targets
    bool wall = false;
    int expected = 0;
    std::vector<int> teammates;  // indexes into targets that are of the shooter's team
};

// Runs one table of scenes through the gun, electric and melee systems, which must all choose
// alike. In the first row the targets stand 6 m and 4 m away, so the second one, id 101, is
// expected.
TEST(WeaponBattleTest, AimingChoosesTheNearestVisibleVulnerableEnemy) {
    const AimCase cases[] = {
        {"nearest of two", {{0, 0, 6}, {0, 0, 4}}, {}, false, 101, {}},
        {"tie goes to the earlier", {{1, 0, 5}, {-1, 0, 5}}, {}, false, 100, {}},
        {"behind the shooter", {{0, 0, -4}}, {}, false, 0, {}},
        {"outside the width", {{3, 0, 4}}, {}, false, 0, {}},
        {"beyond the reach", {{0, 0, 11}}, {}, false, 0, {}},
        {"behind a wall", {{0, 0, 5}}, {}, true, 0, {}},
        {"the visible one past a wall", {{0, 0, 5}, {0.9f, 0, 8}}, {}, true, 101, {}},
        {"invulnerable nearest", {{0, 0, 4}, {0, 0, 7}}, {0}, false, 101, {}},
        {"only invulnerable", {{0, 0, 4}}, {0}, false, 0, {}},
        {"teammate nearer", {{0, 0, 3}, {0, 0, 7}}, {}, false, 101, {0}},
    };
    for (const AimCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh rig. The hammer's reach is raised to 10 because one expected
        // target stands about 8 m away, far beyond its default 3.
        WeaponRig rig(1, Arsenal(10));
        // The wall covers x from -0.25 to 0.25 around z = 3. The line to (0, 0, 5) runs into it,
        // while the line to (0.9, 0, 8) passes z = 3 at x = 0.34, just clear of the edge.
        if (c.wall) rig.Wall({0, 1.5f, 3}, {0.5f, 3, 0.3f});
        rig.Spawn(0, Team::TeamOne, 1, Uzi, {0, 0, 0});
        for (std::size_t i = 0; i < c.targets.size(); ++i) {
            const bool mate =
                std::find(c.teammates.begin(), c.teammates.end(), static_cast<int>(i)) != c.teammates.end();
            rig.Spawn(0, mate ? Team::TeamOne : Team::TeamTwo, static_cast<std::int16_t>(100 + i), Uzi,
                      c.targets[i], 180);
        }
        rig.Step(3);
        rig.Disarm(0, 1);
        for (std::size_t i = 0; i < c.targets.size(); ++i) rig.Disarm(0, static_cast<int>(100 + i));
        rig.net.On(0, [&] {
            for (auto& player : Battle::LevelModeControllerAbstract::Instance()->GetPlayers())
                for (int index : c.invulnerable)
                    if (player.ID == 100 + index && player.damageHandler)
                        player.damageHandler->SetDamageReduction(DamageMultiply::Invulnerable);
            // Must match the id and team the shooter is spawned with below TeamOne, since
            // teammates are told from enemies by this data.
            HeroGlobalData self;
            self.SetData(1, Team::TeamOne, 0, 1);
            Engine::Transform* shooter = rig.Hero(0, 1)->transform();
            GunAimingSystem gun;
            ElectroAimingSystem electro;
            MeleeAimingSystem melee;
            gun.Init(WeaponsStaticLib::GetWeapon(Uzi, 0), shooter, self, nullptr);
            electro.Init(WeaponsStaticLib::GetWeapon(Uzi, 0), shooter, self, nullptr);
            melee.Init(WeaponsStaticLib::GetWeapon(Hammer, 0), shooter, self, nullptr);
            // Zero can stand for no target because no hero here is spawned with that id.
            const auto id = [](const Heroes::PlayerInBattle& p) { return p.IsEmpty() ? 0 : p.ID; };
            EXPECT_EQ(id(gun.FindEnemyByBotLogic()), c.expected) << "gun";
            EXPECT_EQ(id(electro.FindEnemyByBotLogic()), c.expected) << "electric";
            EXPECT_EQ(id(melee.FindEnemyByBotLogic()), c.expected) << "melee";
            // The player's form reports the same and remembers it as its current target.
            EXPECT_EQ(id(gun.FindEnemy()), c.expected) << "gun, player";
            return 0;
        });
    }
}

// The fighters belong to different clients and the third only watches, so the result has to reach
// a client that took no part. At 2.5 m the gunner stands within the hammer's 3 m.
TEST(WeaponBattleTest, DuelOnThreeClientsEndsTheSameEverywhere) {
    WeaponRig rig(3, Arsenal());
    rig.Spawn(0, Team::TeamOne, 1, Uzi, {0, 0, 0});
    rig.Spawn(1, Team::TeamTwo, 2, Hammer, {0, 0, 2.5f}, 180);
    rig.Step(3);
    // Fight until one falls (at most 20 s of game time).
    for (int frame = 0; frame < 1200; ++frame) {
        rig.Step();
        if (rig.Health(0, 1) <= 0 || rig.Health(0, 2) <= 0) break;
    }
    // The loop watches client 0 only; these frames let the last hit reach the others.
    rig.Step(30);
    const bool gunnerDied = rig.Health(0, 1) <= 0;
    const bool hammerDied = rig.Health(0, 2) <= 0;
    // Fails both when two heroes fall and when the time runs out with none fallen.
    ASSERT_NE(gunnerDied, hammerDied) << "exactly one dies";
    const int loser = gunnerDied ? 1 : 2;
    const int winner = gunnerDied ? 2 : 1;
    for (int client = 0; client < 3; ++client) {
        EXPECT_EQ(rig.Health(client, loser), 0) << client;
        EXPECT_EQ(rig.Health(client, winner), rig.Health(0, winner)) << client;
        EXPECT_GT(rig.Health(client, winner), 0) << client;
        EXPECT_TRUE(rig.net.On(client, [&] {
            auto* hero = rig.Hero(client, loser);
            return hero && hero->GetComponent<DamageHandler>()->IsDead();
        })) << client;
    }
    // The 25-point hammer swinging every 0.8 s wins against 10 points every 0.5 s.
    EXPECT_EQ(loser, 1);
}

}  // namespace
}  // namespace Quornix::Testing
