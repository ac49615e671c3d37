/*
 * Fires networked grenades and drives pooled effects frame by frame, checking how they fly, when
 * they go off and what they leave behind. The first three tests launch a grenade from hero 1 on
 * client 0, step the rig until that client shows an explosion effect, then compare the copies on
 * both clients. The plume test drives one component in a bare Application, and the last two run in
 * PoolScene, a single client with an object pool and a ground box. Templates have to be registered
 * before anything is taken from their paths, and a client's objects are read inside rig.net.On for
 * that client.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "heroes/explosions/AutoAim.h"
#include "heroes/explosions/EggExplosion.h"
#include "heroes/explosions/EggsExplosion.h"
#include "heroes/explosions/Explosion.h"
#include "heroes/explosions/ParticleSystemsStarter.h"
#include "heroes/explosions/SuperLouncherPatronMovement.h"
#include "heroes/explosions/WaitBeforeDestroyPS.h"
#include "heroes/projectiles/BaseProjectile.h"
#include "platform/engine/rendering/ParticleSystem.h"
#include "tests/fixtures/battle/WeaponRig.h"

namespace Quornix::Testing {

using namespace Heroes;

namespace {

// Arsenal has to list this weapon, because Launch looks its numbers up to fill the grenade's data.
constexpr int General = 1;
constexpr int Uzi = 5;
constexpr const char* Missile = "Test/Missile";
constexpr const char* Patron = "Test/Patron";

std::vector<TestWeapon> Arsenal() {
    WeaponServer thrown = Gun();
    // One hit takes a hero from 100 health to 70, the value the steered missile test expects.
    thrown.Damage = 30;
    thrown.ExplosionDamageRadius = 2;
    return {{Uzi, Gun(), ""}, {General, thrown, ""}};
}

// A networked grenade body that goes off on contact, built by `more`.
void GrenadeBody(Engine::GameObject& g, bool gravity) {
    g.SetLayer(Engine::LayerMask::NameToLayer("Weapon"));
    g.AddComponent<Net::NetworkView>();
    auto* body = g.AddComponent<Engine::Rigidbody>();
    body->SetUseGravity(gravity);
    auto* s = g.AddComponent<Engine::SphereCollider>();
    s->SetRadius(0.15f);
    s->SetEnabled(false);
    g.AddComponent<GeneralGrenade>();
}

void AddTemplates(WeaponRig& rig) {
    rig.Template(Missile, [](Engine::GameObject& g) {
        // No gravity here: a missile without a target must hold its line, while the shell below
        // needs a curved flight for its nose to follow.
        GrenadeBody(g, false);
        g.AddComponent<AutoAim>();
    });
    rig.Template(Patron, [](Engine::GameObject& g) {
        GrenadeBody(g, true);
        g.AddComponent<SuperLouncherPatronMovement>();
        // The plume hangs under the shell and is built first, so that its transform and particle
        // system exist when the trail is wired to them.
        Engine::GameObject* plume = Engine::GameObject::Build(
            "Plume", [](Engine::GameObject& p) { p.AddComponent<Engine::ParticleSystem>(); }, g.transform());
        auto* trail = g.AddComponent<ParticleSystemsStarter>();
        trail->ParticlesRoot.Reset(plume->transform());
        trail->ArrayOfPSystems.emplace_back(plume->GetComponent<Engine::ParticleSystem>());
        trail->PlumeType = PlumeType::Rectilinear;
    });
}

// A grenade of the thrower (client 0, hero 1) at `at`, turned by `rotation`, with its damage function.
Explosion* Launch(WeaponRig& rig, const char* path, Engine::Vector3 at, Engine::Quaternion rotation,
                  Engine::Vector3 direction = {0, 0, 1}, float forward = 0, float up = 0) {
    // Runs on client 0, where the thrower lives. The result is null when nothing was instantiated,
    // so callers assert on it before use. Note the order: this helper takes forward before up,
    // GetGrenadeData takes up before forward.
    return rig.net.On(0, [&]() -> Explosion* {
        const HeroGlobalData identity = rig.Hero(0, 1)->GetComponent<HeroGlobalDataComponent>()->Data();
        auto* object = Net::Network::Get().Instantiate(
            path, at, rotation, 0,
            Explosion::GetGrenadeData(WeaponsStaticLib::GetWeapon(General, 0), identity, direction, false,
                                      BoomEffect, up, forward));
        auto* grenade = object ? object->GetComponent<Explosion>() : nullptr;
        // The damage function is not among the launch data. It is set here on client 0's copy
        // alone, after the object exists.
        if (grenade) grenade->DamageApplyer = rig.Weapons(0, 1)->Action()->MakeDamageApplyer();
        return grenade;
    });
}
// A count above zero tells the loops below that the grenade has gone off, without touching the
// grenade itself.
int Effects(WeaponRig& rig, int client) {
    return rig.net.On(client, [] { return Battle::LevelController::Instance()->EffectsShown(); });
}
Engine::Vector3 LastEffect(WeaponRig& rig, int client) {
    return rig.net.On(client, [] { return Battle::LevelController::Instance()->LastEffectPosition(); });
}

// The missile starts midway between thrower and target, facing sideways, so it can hit only after
// turning about 90 degrees.
TEST(ExplosionCompanionsTest, SteeredMissileTurnsOntoItsTargetAndHitsIt) {
    WeaponRig rig(2, Arsenal());
    AddTemplates(rig);
    rig.Bystander(0, Team::TeamOne, 1, {0, 0, -6});
    rig.Bystander(1, Team::TeamTwo, 2, {0, 0, 6}, 180);
    rig.Step(3);
    // Fired along +x with the target ahead on +z: every copy steers after its own copy of the target.
    Explosion* missile = Launch(rig, Missile, {0, 1, 0}, Engine::Quat::LookRotation({1, 0, 0}));
    ASSERT_NE(missile, nullptr);
    for (int client = 0; client < 2; ++client)
        rig.net.On(client, [&] {
            // The launch does not carry a target, so each client's copy is given one by hand.
            // Without it a copy would fly straight on, as in the next test.
            for (auto* aim : Engine::GameObject::FindObjectsOfType<AutoAim>())
                aim->TargetTransform.Reset(rig.Hero(client, 2)->transform());
        });
    Engine::Transform* body = missile->transform();
    Engine::Vector3 previous = body->Position();
    int frames = 0;
    for (; frames < 300 && Effects(rig, 0) == 0; ++frames) {
        rig.Step(1, 0.02);  // one physics step a frame
        // The step may have set the missile off, and its transform must not be read after that.
        if (Effects(rig, 0) > 0) break;
        const Engine::Vector3 now = rig.net.On(0, [&] { return body->Position(); });
        // Always 7 m/s along its nose.
        EXPECT_NEAR(Engine::Vec::Distance(now, previous), 7 * 0.02f, 1e-3f) << frames;
        previous = now;
        // By now 61 steps have passed, about 1.2 s and 8.5 m of flight, enough for the turn to be
        // done.
        if (frames == 60) {
            const Engine::Vector3 toTarget = Engine::Vector3(0, 0, 6) - now;
            // The body's own spin turns it a little within each step.
            EXPECT_LT(Engine::Vec::Angle(rig.net.On(0, [&] { return body->Forward(); }), toTarget), 15)
                << now.x;
        }
    }
    // The loop also gives up after 300 frames, 6 s. A missile that missed would go off by itself
    // after 5 s, so this count alone does not prove a hit; the position and health below do.
    ASSERT_GT(Effects(rig, 0), 0);
    rig.Step(6);
    for (int client = 0; client < 2; ++client) {
        EXPECT_EQ(Effects(rig, client), 1) << client;
        // Multiplying by (1, 0, 1) drops the height, so only the distance over the ground counts.
        EXPECT_LT(Engine::Vec::Distance(LastEffect(rig, client) * Engine::Vector3(1, 0, 1), {0, 0, 6}), 1)
            << client;
        EXPECT_EQ(rig.Health(client, 2), 70) << client;
    }
}

TEST(ExplosionCompanionsTest, MissileWithoutATargetFliesStraightAndGoesOffAfterFiveSeconds) {
    WeaponRig rig(2, Arsenal());
    AddTemplates(rig);
    rig.Bystander(0, Team::TeamOne, 1, {0, 0, -6});
    rig.Step(3);
    ASSERT_NE(Launch(rig, Missile, {0, 1, 0}, Engine::Quat::LookRotation({1, 0, 0})), nullptr);
    int frames = 0;
    // The counter ends as the number of steps taken, the exploding one included: 5 s are 250
    // steps, and 400 is the cut-off.
    for (; frames < 400 && Effects(rig, 0) == 0; ++frames) rig.Step(1, 0.02);
    EXPECT_NEAR(frames * 0.02, 5.0, 0.1);
    rig.Step(6);
    for (int client = 0; client < 2; ++client) {
        const Engine::Vector3 at = LastEffect(rig, client);
        // 7 m/s for 5 s gives 35 m; the tolerance is about two steps of 0.14 m.
        EXPECT_NEAR(at.x, 35, 0.3f) << client;
        EXPECT_NEAR(at.z, 0, 1e-3f) << client;
    }
}

TEST(ExplosionCompanionsTest, ShellPointsAlongItsFlightAndItsTrailOutlivesItForASecond) {
    WeaponRig rig(2, Arsenal());
    AddTemplates(rig);
    rig.Bystander(0, Team::TeamOne, 1, {0, 0, -6});
    rig.Step(3);
    Explosion* shell = Launch(rig, Patron, {0, 1, 0}, Engine::Quat::Identity(), {0, 0, 1}, 5, 4);
    ASSERT_NE(shell, nullptr);
    Engine::Transform* t = shell->transform();
    // Looked up afresh on each call because the plume disappears during the test; null means that
    // client has none left.
    auto plume = [&](int client) {
        return rig.net.On(client, [] {
            for (auto* ps : Engine::GameObject::FindObjectsOfType<Engine::ParticleSystem>(true))
                if (ps->gameObject()->Name() == "Plume") return ps;
            // The cast gives both returns one type, which a lambda without a declared return type
            // requires.
            return static_cast<Engine::ParticleSystem*>(nullptr);
        });
    };
    ASSERT_NE(plume(0), nullptr);
    Engine::Vector3 previous = rig.net.On(0, [&] { return t->Position(); });
    for (int frame = 0; frame < 20; ++frame) {
        rig.Step();
        rig.net.On(0, [&] {
            const Engine::Vector3 now = t->Position();
            // Frames without a physics step do not move it; the first one starts from a point behind.
            if (frame == 0 || Engine::Vec::Distance(now, previous) < 1e-5f) {
                previous = now;
                return;
            }
            const Engine::Vector3 flight = Engine::Vec::Normalized(now - previous);
            // A dot product above 0.999 allows an angle of about 2.5 degrees.
            EXPECT_GT(glm::dot(t->Forward(), flight), 0.999f) << frame;
            // The plume is left where the shell was, facing back along the flight.
            Engine::Transform* root = plume(0)->transform();
            EXPECT_LT(Engine::Vec::Distance(root->Position(), previous), 1e-4f) << frame;
            EXPECT_GT(glm::dot(root->Forward(), -flight), 0.999f) << frame;
            EXPECT_TRUE(plume(0)->IsPlaying());
            previous = now;
        });
    }
    for (int frame = 0; frame < 120 && Effects(rig, 0) == 0; ++frame) rig.Step();
    ASSERT_EQ(Effects(rig, 0), 1);
    // The shell is gone; on the thrower's client its trail stays in the world, stopped, for a second.
    rig.Step(6);
    ASSERT_NE(plume(0), nullptr);
    EXPECT_FALSE(plume(0)->IsPlaying());
    // Without a parent the plume does not go down with the shell.
    EXPECT_EQ(plume(0)->transform()->Parent(), nullptr);
    EXPECT_EQ(plume(1), nullptr);
    // With the 6 frames above this makes 54 since the explosion, and the next step makes 66: at 60
    // frames a second 0.9 s and 1.1 s, either side of the one second.
    rig.Step(48);
    EXPECT_NE(plume(0), nullptr);
    rig.Step(12);
    EXPECT_EQ(plume(0), nullptr);
}

// The plume movements on a shell that moves by 0.1 along +x before each frame, the first one included.
TEST(ExplosionCompanionsTest, PlumeMovementsFollowTheirKind) {
    struct Case {
        PlumeType type;
        Engine::Vector3 shellForward, rootForward;  // after three frames
        // The test's three moves give 0.3. SpeedDirection adds its 0.5 once a frame, not scaled by
        // frame time, so the last case ends at 0.3 + 1.5 = 1.8.
        float shellX;
    };
    // Rectilinear turns the root back along the movement and ToDirection turns it forward along
    // it. Arc turns the shell, and the root comes round with it. The other two turn nothing.
    const Case cases[] = {
        {PlumeType::None, {0, 0, 1}, {0, 0, 1}, 0.3f},
        {PlumeType::Rectilinear, {0, 0, 1}, {-1, 0, 0}, 0.3f},
        {PlumeType::Arc, {1, 0, 0}, {1, 0, 0}, 0.3f},
        {PlumeType::ToDirection, {0, 0, 1}, {1, 0, 0}, 0.3f},
        {PlumeType::SpeedDirection, {0, 0, 1}, {0, 0, 1}, 0.3f + 3 * 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Engine::Application app;
        Engine::Application::Scope scope(app);
        Engine::GameObject* shell = Engine::GameObject::Create("Shell");
        Engine::GameObject* root = Engine::GameObject::Create("Root");
        root->transform()->SetParent(shell->transform(), false);
        auto* trail = shell->AddComponent<ParticleSystemsStarter>();
        trail->ParticlesRoot.Reset(root->transform());
        trail->PlumeType = c.type;
        // Set in every case, though only the last kind may use it: the others must still end at
        // 0.3.
        trail->SpeedDirection = {0.5f, 0, 0};
        for (int frame = 0; frame < 3; ++frame) {
            shell->transform()->SetPosition(shell->transform()->Position() + Engine::Vector3(0.1f, 0, 0));
            app.Step(1.0 / 60);
        }
        EXPECT_NEAR(shell->transform()->Position().x, c.shellX, 1e-4f);
        EXPECT_LT(Engine::Vec::Distance(shell->transform()->Forward(), c.shellForward), 1e-4f);
        EXPECT_LT(Engine::Vec::Distance(root->transform()->Forward(), c.rootForward), 1e-4f);
    }
}

// A single client with the pool and the ground.
struct PoolScene {
    // Must stay above scope: members are built in declaration order, and scope needs a finished
    // app.
    Engine::Application app;
    Engine::Application::Scope scope{app};
    PoolScene() {
        Foundation::RuntimeValues::Layers().Init();
        Engine::GameObject::Build(
            "Pool", [](Engine::GameObject& g) { g.AddComponent<Foundation::LocalObjectPool>(); });
        // Centre -0.5 and height 1 put the top of the ground at y = 0, which the landing heights
        // below rely on.
        MapBox("Ground", "Terrain", {0, -0.5f, 0}, {50, 1, 50});
    }
    void Template(const std::string& path, const std::function<void(Engine::GameObject&)>& build) {
        app.GetResources().RegisterTemplate(path, build);
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) app.Step(1.0 / 60);
    }
};

TEST(ExplosionCompanionsTest, EachEggBurstThrowsFiveEggsAndEachEggBackInThePoolBursts) {
    PoolScene scene;
    scene.Template("Test/EggBurst", [](Engine::GameObject& g) { g.AddComponent<EggsExplosion>(); });
    scene.Template(EggsExplosion::EGG_TEMPLATE, [](Engine::GameObject& g) {
        // Eggs start at one point: their triggers do not push each other apart.
        g.AddComponent<Engine::Rigidbody>()->SetMass(1);
        auto* shell = g.AddComponent<Engine::SphereCollider>();
        shell->SetRadius(0.1f);
        shell->SetIsTrigger(true);
        g.AddComponent<EggExplosion>();
    });
    scene.Template(EggExplosion::EGG_EXPLOSION_NAME,
                   [](Engine::GameObject& g) { g.AddComponent<ShownCounter>(); });
    // Must see only eggs out in the scene: in the second round those handed back in the first may
    // not count, as the number starts at one again.
    auto eggs = [] { return Engine::GameObject::FindObjectsOfType<EggExplosion>(); };
    // The second round shows that a burst taken again from the pool starts over with a full set of
    // eggs.
    for (int burst = 1; burst <= 2; ++burst) {
        SCOPED_TRACE(burst);
        Engine::GameObject* effect = Foundation::LocalObjectPool::GetObjectFromPool(
            "Test/EggBurst", {0, 1, 0}, Engine::Quat::Identity(), -1);
        ASSERT_NE(effect, nullptr);
        // One egg a frame, five in all, thrown up and out 72 degrees apart.
        for (int n = 1; n <= EggsExplosion::EGGS_THROWN; ++n) {
            // The first egg is there before any step, so the fifth appears after the fourth step.
            EXPECT_EQ(eggs().size(), static_cast<std::size_t>(n));
            scene.Step();
        }
        // Extra frames would reveal a sixth egg.
        scene.Step(6);
        ASSERT_EQ(eggs().size(), static_cast<std::size_t>(EggsExplosion::EGGS_THROWN));
        std::vector<float> angles;
        for (auto* egg : eggs()) {
            const Engine::Vector3 v = egg->GetComponent<Engine::Rigidbody>()->Velocity();
            EXPECT_GT(v.y, 0);
            // Heading measured from +z and brought into 0 to 360, so that sorting works: atan2
            // gives -90 for an egg flying along -x, which becomes 270.
            angles.push_back(std::fmod(glm::degrees(std::atan2(v.x, v.z)) + 360.0f, 360.0f));
        }
        std::sort(angles.begin(), angles.end());
        // Four gaps of 72 make 288 and leave 72 for the gap across 360, which therefore needs no
        // check.
        for (std::size_t i = 1; i < angles.size(); ++i) EXPECT_NEAR(angles[i] - angles[i - 1], 72, 0.5f);
        // Every egg handed back leaves a small explosion where it is.
        std::vector<Engine::Vector3> where;
        for (auto* egg : eggs()) {
            where.push_back(egg->transform()->Position());
            // Handing the egg back sets off its explosion at once, with no step in between. The
            // loop walks a list made beforehand, so eggs may leave the scene meanwhile.
            Foundation::LocalObjectPool::PushBackObject(egg->gameObject());
        }
        // The count of takes runs on over both rounds: 5, then 10.
        EXPECT_EQ(PoolTakes(EggExplosion::EGG_EXPLOSION_NAME), burst * EggsExplosion::EGGS_THROWN);
        for (auto* bang : Engine::GameObject::FindObjectsOfType<ShownCounter>())
            EXPECT_TRUE(std::any_of(where.begin(), where.end(), [&](const Engine::Vector3& p) {
                return Engine::Vec::Distance(p, bang->transform()->Position()) < 1e-4f;
            }));
        // Explosions left out would be found in the next round and compared with the wrong eggs'
        // positions.
        for (auto* bang : Engine::GameObject::FindObjectsOfType<ShownCounter>())
            Foundation::LocalObjectPool::PushBackObject(bang->gameObject());
        Foundation::LocalObjectPool::PushBackObject(effect);
    }
}

// A pooled object taken under a parent falls free after 0.7 s; landing on the terrain hands it back to
// the pool 2.5 s later, kinematic and a trigger again. Landing on anything else keeps it out.
TEST(ExplosionCompanionsTest, DroppedPooledObjectFallsLandsAndGoesBackToThePool) {
    for (bool onTerrain : {true, false}) {
        SCOPED_TRACE(onTerrain);
        PoolScene scene;
        // The crate's top is at y = 1, between the debris and the ground, so it catches the fall.
        if (!onTerrain) MapBox("Crate", "VecticalObject", {0, 0.5f, 0}, {2, 1, 2});
        scene.Template("Test/Debris", [](Engine::GameObject& g) {
            g.AddComponent<Engine::Rigidbody>()->SetMass(1);
            g.AddComponent<Engine::SphereCollider>()->SetRadius(0.1f);
            g.AddComponent<AutoDestroyer>();
        });
        Engine::GameObject* holder = Engine::GameObject::Create("Holder");
        holder->transform()->SetPosition({0, 3, 0});
        Engine::GameObject* debris = Foundation::LocalObjectPool::GetObjectFromPool("Test/Debris");
        ASSERT_NE(debris, nullptr);
        // Passing false keeps the local pose, so the debris moves to the holder at y = 3. This
        // comes before the first step, so it is already held when its time starts to run.
        debris->transform()->SetParent(holder->transform(), false);
        auto* body = debris->GetComponent<Engine::Rigidbody>();
        auto* collider = debris->GetComponent<Engine::Collider>();
        // Carried along while held.
        scene.Step(30);
        // Half a metre keeps the debris above the crate, which reaches 1 m from the centre.
        holder->transform()->SetPosition({0, 3, 0.5f});
        // 40 frames are 0.67 s, just short of the 0.7 s at which the debris is let go.
        scene.Step(10);
        EXPECT_EQ(debris->transform()->Parent(), holder->transform());
        EXPECT_NEAR(debris->transform()->Position().z, 0.5f, 1e-4f);
        EXPECT_TRUE(body->IsKinematic());
        scene.Step(5);  // 0.75 s
        EXPECT_EQ(debris->transform()->Parent(), nullptr);
        EXPECT_FALSE(body->IsKinematic());
        EXPECT_FALSE(collider->IsTrigger());
        scene.Step(60);
        // The sphere's centre rests one radius above what it landed on: 0.1 over the ground, 1.1
        // over the crate.
        EXPECT_NEAR(debris->transform()->Position().y, onTerrain ? 0.1f : 1.1f, 0.05f);
        // This brings the total to 255 frames, 4.25 s. A fall of 2.9 m takes about 0.8 s, so the
        // debris lands near 1.5 s and is due back near 4 s.
        scene.Step(150);
        // The pool switches the object off and keeps it, so the debris, body and collider pointers
        // can still be read here.
        EXPECT_EQ(debris->ActiveSelf(), !onTerrain);
        if (onTerrain) {
            EXPECT_TRUE(body->IsKinematic());
            EXPECT_TRUE(collider->IsTrigger());
        }
    }
}

}  // namespace
}  // namespace Quornix::Testing
