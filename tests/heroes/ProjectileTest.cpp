#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <type_traits>
#include <vector>

#include "heroes/projectiles/BaseProjectile.h"
#include "heroes/projectiles/ProjectileTransformView.h"
#include "heroes/weapons/ElectricArc.h"
#include "platform/engine/rendering/LineRenderer.h"
#include "tests/fixtures/battle/WeaponRig.h"

namespace Quornix::Testing {

using namespace Heroes;

namespace {

constexpr int Plasma = 6;     // ball lightning
constexpr int Magnetic = 16;  // exploding shell
constexpr int Sound = 19;     // plain bullet
constexpr int Trophy = 40;    // homing ball lightning
constexpr int Uzi = 5;

constexpr const char* Bullet = "Test/Bullet";
constexpr const char* Shell = "Test/Shell";
constexpr const char* Ball = "Test/Ball";
constexpr const char* Homing = "Test/Homing";
constexpr const char* Line = "ParticleSystems/Electro/ElectroLine";

WeaponServer Launcher() {
    WeaponServer s = Gun();
    s.ExplosionDamageRadius = 3;
    s.SubTargetDamage = 5;
    s.SubTargetDistance = 4;
    s.SubTargetDamageSpeed = 0.5f;
    return s;
}
std::vector<TestWeapon> Arsenal() {
    return {{Sound, Launcher(), Bullet},
            {Magnetic, Launcher(), Shell},
            {Plasma, Launcher(), Ball},
            {Trophy, Launcher(), Homing},
            {Uzi, Gun(), ""}};
}

// Projectiles made on a client, counted as they are created.
struct Fired {
    int count = 0;
};
class FiredCounter : public Engine::Component {
protected:
    void Awake() override { ++Engine::AppStatic<Fired>::Get().count; }
};

// A trigger sphere for heroes; the exploding kinds also carry a solid core on a free-moving body, so that
// walls and the ground stop them.
template <class T>
void ProjectileTemplate(Engine::GameObject& g, float velocity) {
    constexpr bool Solid = std::is_base_of_v<ExplosionProjectile, T>;
    g.SetLayer(Engine::LayerMask::NameToLayer("Projectile"));
    g.AddComponent<Net::NetworkView>();
    g.AddComponent<ProjectileTransformView>();
    auto* body = g.AddComponent<Engine::Rigidbody>();
    body->SetIsKinematic(!Solid);
    body->SetUseGravity(false);
    auto* sphere = g.AddComponent<Engine::SphereCollider>();
    sphere->SetRadius(0.2f);
    sphere->SetIsTrigger(true);
    if (Solid) g.AddComponent<Engine::SphereCollider>()->SetRadius(0.15f);
    g.AddComponent<FiredCounter>();
    g.AddComponent<T>()->velocity = velocity;
}

// The projectile templates, the explosion effect and the jump line with counters.
void AddTemplates(WeaponRig& rig) {
    rig.Template(Bullet, [](Engine::GameObject& g) { ProjectileTemplate<BaseProjectile>(g, 10); });
    rig.Template(Shell, [](Engine::GameObject& g) { ProjectileTemplate<ExplosionProjectile>(g, 10); });
    rig.Template(Ball, [](Engine::GameObject& g) { ProjectileTemplate<BallLightingProjectile>(g, 2); });
    rig.Template(Homing,
                 [](Engine::GameObject& g) { ProjectileTemplate<BallLightningProjectileAutoAim>(g, 6); });
    rig.Template(BoomEffect, [](Engine::GameObject& g) { g.AddComponent<ShownCounter>(); });
    rig.Template(Line, [](Engine::GameObject& g) {
        g.AddComponent<Engine::LineRenderer>();
        g.AddComponent<ElectricRailGunLine>();
        g.AddComponent<ShownCounter>();
    });
}

int FiredOn(WeaponRig& rig, int client) {
    return rig.net.On(client, [] { return Engine::AppStatic<Fired>::Get().count; });
}
std::vector<BaseProjectile*> Flying(WeaponRig& rig, int client) {
    return rig.net.On(client, [] { return Engine::GameObject::FindObjectsOfType<BaseProjectile>(); });
}

// A projectile of `weapon` made by client `owner` for its hero `shooter`, with that hero's damage function.
BaseProjectile* Fire(WeaponRig& rig, int owner, int shooter, int weapon, const char* path,
                     Engine::Vector3 from, Engine::Vector3 direction, float range, int target = 0) {
    return rig.net.On(owner, [&]() -> BaseProjectile* {
        ProjectilePayload payload;
        payload.weaponId = weapon;
        payload.shooterId = shooter;
        payload.direction = Engine::Vec::Normalized(direction);
        payload.explosion = BoomEffect;
        payload.targetId = target;
        auto* object = Net::Network::Get().Instantiate(path, from, Engine::Quat::LookRotation(direction), 0,
                                                       payload.ToValues());
        auto* projectile = object ? object->GetComponent<BaseProjectile>() : nullptr;
        if (!projectile) return nullptr;
        projectile->DamageApplyer = rig.Weapons(owner, shooter)->Action()->MakeDamageApplyer();
        projectile->maxMovementDistance = range;
        return projectile;
    });
}

TEST(ProjectileTest, LauncherShotFliesAtItsTargetAndEachHitsOnceOnEveryClient) {
    WeaponRig rig(3, Arsenal());
    AddTemplates(rig);
    rig.Spawn(0, Team::TeamOne, 1, Sound, {0, 0, 0});
    rig.Bystander(1, Team::TeamTwo, 2, {0, 0, 6}, 180);
    rig.Step(3);
    // The first shot: its payload and, on the shooter's client alone, its team, range and damage function.
    for (int frame = 0; frame < 60 && Flying(rig, 0).empty(); ++frame) rig.Step();
    ASSERT_FALSE(Flying(rig, 0).empty());
    rig.Step(4);
    rig.net.On(0, [&] {
        BaseProjectile* shot = Flying(rig, 0).front();
        ASSERT_TRUE(shot->HasPayload());
        const ProjectilePayload& p = *shot->Payload();
        EXPECT_EQ(p.weaponId, Sound);
        EXPECT_EQ(p.shooterId, 1);
        EXPECT_EQ(p.targetId, 2);
        EXPECT_EQ(p.explosion, BoomEffect);
        const Engine::Vector3 start = rig.Weapons(0, 1)->VisualData()->AttackStartPoint()->Position();
        const Engine::Vector3 aim = Engine::Vec::Normalized(Engine::Vector3(0, 1, 6) - start);
        EXPECT_NEAR(Engine::Vec::Distance(p.direction, aim), 0, 1e-4f);
        EXPECT_FLOAT_EQ(shot->maxMovementDistance, 20);
        EXPECT_TRUE(shot->DamageApplyer);
        EXPECT_EQ(shot->TeamData().team, Team::TeamOne);
        EXPECT_EQ(shot->TeamData().PlayerID, 1);
    });
    for (int client = 1; client < 3; ++client) {
        auto copies = Flying(rig, client);
        ASSERT_EQ(copies.size(), 1u) << client;
        EXPECT_FALSE(copies.front()->DamageApplyer) << client;
        EXPECT_EQ(copies.front()->TeamData().team, Team::Standalone) << client;
    }
    rig.Step(90);
    rig.Disarm(0, 1);
    rig.Step(60);
    const int fired = FiredOn(rig, 0);
    ASSERT_GE(fired, 2);
    for (int client = 0; client < 3; ++client) {
        SCOPED_TRACE(client);
        EXPECT_EQ(FiredOn(rig, client), fired);
        EXPECT_TRUE(Flying(rig, client).empty());
        EXPECT_EQ(rig.Health(client, 2), 100 - 10 * fired);
    }
}

TEST(ProjectileTest, AShotThatHitsNothingEndsInTheFirstFrameBeyondItsRange) {
    WeaponRig rig(2, Arsenal());
    AddTemplates(rig);
    rig.Bystander(0, Team::TeamOne, 1, {0, 0, 0});
    rig.Step(3);
    // 10 m/s at 60 frames a second: a sixth of a metre a frame; 121 frames take it past 20 m.
    BaseProjectile* shot = Fire(rig, 0, 1, Sound, Bullet, {0, 1, 0}, {1, 0, 0}, 20);
    ASSERT_NE(shot, nullptr);
    Engine::Ref<BaseProjectile> ref(shot);
    for (int frame = 1; frame <= 121; ++frame) {
        rig.Step();
        ASSERT_TRUE(ref) << frame;
        EXPECT_NEAR(rig.net.On(0, [&] { return ref->transform()->Position().x; }), frame / 6.0f, 1e-3f);
    }
    rig.Step();
    EXPECT_FALSE(ref);
    rig.Step(6);
    EXPECT_TRUE(Flying(rig, 1).empty());
}

// A shell flying along +z from the origin at 1 m height meets one thing.
struct ShellCase {
    const char* name;
    enum { Zone, Enemy, Wall } obstacle;
    float explodesAt;  // z where the explosion is shown; past 20 m the range ended it
};

TEST(ProjectileTest, ShellExplodesOnAHeroOrASolidAndFliesThroughOtherTriggers) {
    const ShellCase cases[] = {
        {"a trigger zone", ShellCase::Zone, 20},
        {"an enemy", ShellCase::Enemy, 7.3f},
        {"a wall", ShellCase::Wall, 7.8f},
    };
    for (const ShellCase& c : cases) {
        SCOPED_TRACE(c.name);
        WeaponRig rig(2, Arsenal());
        AddTemplates(rig);
        rig.Bystander(0, Team::TeamOne, 1, {0, 0, -2});
        rig.Bystander(0, Team::TeamOne, 3, {1, 0, 9}, 180);  // a teammate near where it ends
        if (c.obstacle == ShellCase::Enemy) rig.Bystander(1, Team::TeamTwo, 2, {0, 0, 8}, 180);
        for (int client = 0; client < 2; ++client)
            rig.net.On(client, [&] {
                if (c.obstacle == ShellCase::Zone)
                    MapBox("Zone", "Trigger", {0, 1, 8}, {4, 4, 0.4f})
                        ->GetComponent<Engine::BoxCollider>()
                        ->SetIsTrigger(true);
                if (c.obstacle == ShellCase::Wall)
                    MapBox("Wall", "VecticalObject", {0, 1.5f, 8}, {4, 3, 0.4f});
                return 0;
            });
        rig.Step(3);
        ASSERT_NE(Fire(rig, 0, 1, Magnetic, Shell, {0, 1, 0}, {0, 0, 1}, 20), nullptr);
        rig.Step(180);
        for (int client = 0; client < 2; ++client) {
            SCOPED_TRACE(client);
            EXPECT_TRUE(Flying(rig, client).empty());
            EXPECT_EQ(rig.Takes(client, BoomEffect), 1);
            const Engine::Vector3 at = rig.net.On(client, [&] {
                for (auto* shown : Engine::GameObject::FindObjectsOfType<ShownCounter>(true))
                    if (shown->gameObject()->Name() == BoomEffect) return shown->transform()->Position();
                return Engine::Vector3(0);
            });
            // The others' copies follow the shooter's over the state stream, a few frames behind.
            EXPECT_NEAR(at.z, c.explodesAt, client == 0 ? 0.25f : 0.75f);
            EXPECT_EQ(rig.Health(client, 3), 100);
            if (c.obstacle == ShellCase::Enemy) {
                EXPECT_EQ(rig.Health(client, 2), 90);
            }
        }
    }
}

TEST(ProjectileTest, OnlyTheShootersCopyExplodesAndAtMostTenAreHit) {
    WeaponRig rig(3, Arsenal());
    AddTemplates(rig);
    rig.Bystander(0, Team::TeamOne, 1, {0, 0, -5});
    constexpr int Count = 12;
    for (int i = 0; i < Count; ++i) {
        const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / Count;
        rig.Bystander(1, Team::TeamTwo, static_cast<std::int16_t>(10 + i),
                      {2 * std::sin(a), 0, 10 + 2 * std::cos(a)});
    }
    rig.Step(3);
    // Up and away from everyone, ending its range above the ring.
    BaseProjectile* shot = Fire(rig, 0, 1, Magnetic, Shell, {0, 20, 0}, {0, 0, 1}, 10);
    ASSERT_NE(shot, nullptr);
    const std::int32_t viewId = rig.net.On(0, [&] { return shot->networkView->ViewId(); });
    rig.Step(6);
    // Another client asking for the explosion is not heard, on any copy.
    rig.net.On(2, [&] {
        auto* view = Net::Network::Get().FindView(viewId);
        ASSERT_NE(view, nullptr);
        view->RPC("ExplosionRPC", Net::RpcTarget::All);
    });
    rig.Step(6);
    for (int client = 0; client < 3; ++client) EXPECT_EQ(rig.Takes(client, BoomEffect), 0) << client;
    // The range ends 10 m on, over the ring; it goes down there to be among the heroes.
    rig.net.On(0, [&] {
        shot->transform()->SetPosition({0, 1, 9.9f});
        return 0;
    });
    rig.Step(30);
    for (int client = 0; client < 3; ++client) {
        SCOPED_TRACE(client);
        EXPECT_EQ(rig.Takes(client, BoomEffect), 1);
        int hit = 0;
        for (int i = 0; i < Count; ++i) hit += rig.Health(client, 10 + i) == 90;
        EXPECT_EQ(hit, static_cast<int>(ExplosionProjectile::MAX_TARGETS));
    }
}

// A ball lightning crossing +z at 2 m/s past the heroes beside its path.
TEST(ProjectileTest, BallLightningZapsEnemiesInSightNoOftenerThanItsInterval) {
    WeaponRig rig(2, Arsenal());
    AddTemplates(rig);
    rig.Bystander(0, Team::TeamOne, 1, {0, 0, -3});
    rig.Bystander(1, Team::TeamTwo, 2, {2, 0, 2}, 270);   // in sight
    rig.Bystander(0, Team::TeamOne, 3, {-2, 0, 2}, 90);   // a teammate
    rig.Bystander(1, Team::TeamTwo, 4, {0, 0, 30}, 180);  // out of reach
    rig.Bystander(1, Team::TeamTwo, 5, {-3, 0, 7}, 90);   // behind a wall
    rig.Wall({-1.5f, 1.5f, 7}, {0.3f, 3, 4});
    rig.Step(3);
    BaseProjectile* ball = Fire(rig, 0, 1, Plasma, Ball, {0, 1, 0}, {0, 0, 1}, 100);
    ASSERT_NE(ball, nullptr);
    // Zaps come one frame after each half second has passed, while the enemy is within 4 m in sight.
    std::vector<int> zapFrames;
    float health = 100;
    for (int frame = 1; frame <= 240; ++frame) {
        rig.Step();
        const float now = rig.Health(0, 2);
        if (now < health) zapFrames.push_back(frame);
        health = now;
    }
    ASSERT_GE(zapFrames.size(), 3u);
    for (std::size_t i = 1; i < zapFrames.size(); ++i) EXPECT_GE(zapFrames[i] - zapFrames[i - 1], 30) << i;
    for (int client = 0; client < 2; ++client) {
        SCOPED_TRACE(client);
        EXPECT_EQ(rig.Health(client, 2), 100 - 5 * static_cast<float>(zapFrames.size()));
        EXPECT_EQ(rig.Health(client, 3), 100);
        EXPECT_EQ(rig.Health(client, 4), 100);
        EXPECT_EQ(rig.Health(client, 5), 100);
        // The shooter draws each zap itself; the others draw it when "ShowSubLineRPC" comes.
        EXPECT_EQ(rig.Takes(client, Line), static_cast<int>(zapFrames.size()));
    }
}

TEST(ProjectileTest, HomingBallFollowsItsTargetAndFliesStraightOnceItIsGone) {
    WeaponRig rig(2, Arsenal());
    AddTemplates(rig);
    rig.Bystander(0, Team::TeamOne, 1, {0, 0, 0});
    rig.Bystander(1, Team::TeamTwo, 2, {0, 0, 8}, 180);
    rig.Bystander(1, Team::TeamTwo, 3, {30, 0, 30}, 180);
    rig.Step(3);
    // The target steps aside on the shooter's client; the ball turns after it and hits.
    rig.net.On(0, [&] {
        rig.Hero(0, 2)->transform()->SetPosition({4, 0, 8});
        return 0;
    });
    ASSERT_NE(Fire(rig, 0, 1, Trophy, Homing, {0, 1, 0}, {0, 0, 1}, 40, 2), nullptr);
    rig.Step(180);
    EXPECT_TRUE(Flying(rig, 0).empty());
    EXPECT_EQ(rig.Health(1, 2), 90);
    EXPECT_EQ(rig.Takes(1, BoomEffect), 1);

    // A target that has left the battle: the ball goes on along its own forward (here +x).
    rig.net.On(0, [&] {
        Battle::LevelModeControllerAbstract::Instance()->OnSomebodyDead(0, 3);
        return 0;
    });
    BaseProjectile* ball = Fire(rig, 0, 1, Trophy, Homing, {0, 1, -5}, {1, 0, 0}, 40, 3);
    ASSERT_NE(ball, nullptr);
    rig.Step(60);
    const Engine::Vector3 p = rig.net.On(0, [&] { return ball->transform()->Position(); });
    EXPECT_NEAR(p.x, 6, 0.05f);
    EXPECT_NEAR(p.z, -5, 1e-3f);
}

}  // namespace
}  // namespace Quornix::Testing
