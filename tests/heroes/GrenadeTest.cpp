/*
 * Grenades are made in small in-process rooms of two or three clients, stepped at 60 frames a
 * second, and judged by what each client then shows: the count and place of explosion effects, the
 * heroes' health and the fire spots. Most tests build a WeaponRig, place heroes, let a few frames
 * pass so that every client knows them, and call Make with a filled-in Throw. A pointer from Make
 * belongs to the owner's scene, so other clients' copies are reached by view id. One test lets a
 * hero's own weapon throw, and the last uses a HeroRoom with template heroes instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "heroes/explosions/Explosion.h"
#include "tests/fixtures/battle/HeroRig.h"
#include "tests/fixtures/battle/WeaponRig.h"

namespace Quornix::Testing {

using namespace Heroes;

namespace {

constexpr int General = 1;  // goes off on contact
constexpr int Tnt = 2;      // on contact with a hero, or by its timer
constexpr int HotDog = 7;   // cluster
constexpr int Gas = 8;
constexpr int Angry = 35;  // timer; sticky when thrown with auto-aim
constexpr int Uzi = 5;

constexpr const char* GeneralPath = "Weapons/Projectiles/explode_handgrenade_generic_passive";
constexpr const char* TntPath = "Weapons/Projectiles/explode_handgrenade_TNT_passive";
constexpr const char* HotDogPath = "Weapons/Projectiles/explode_handgrenade_grenade_passive";
constexpr const char* GasPath = "Weapons/Projectiles/explode_handgrenade_gas_passive";
constexpr const char* AngryPath = "Weapons/Projectiles/AngryBomb";
// AddTemplates registers this path and the next, so a test that throws this one calls it on the
// rig before Make.
constexpr const char* MolotovPath = "Test/Molotov";
constexpr const char* FireSpot = "FireSpot";

// The expected numbers of the tests come from here: one blast takes a hero from 100 to 70, a hero
// 2.6 m away is inside the radius and one 4 m away is not, and a timer runs for 3 seconds.
WeaponServer Thrown() {
    WeaponServer s = Gun();
    s.Damage = 30;
    s.WeaponDistance = 12;
    s.ExplosionDamageRadius = 3;
    s.ExplosionActivateAfter = 3;
    return s;
}
// All the grenade ids share the same numbers, so a difference between them in a test comes from
// the kind of grenade and not from its damage, radius or timer.
std::vector<TestWeapon> Arsenal() {
    std::vector<TestWeapon> out{{Uzi, Gun(), ""}};
    for (int id : {General, Tnt, HotDog, Gas, Angry}) out.push_back({id, Thrown(), ""});
    return out;
}

void AddTemplates(WeaponRig& rig) {
    rig.Template(MolotovPath, [](Engine::GameObject& g) {
        g.SetLayer(Engine::LayerMask::NameToLayer("Weapon"));
        g.AddComponent<Net::NetworkView>();
        g.AddComponent<Engine::Rigidbody>()->SetMass(1);
        auto* s = g.AddComponent<Engine::SphereCollider>();
        s->SetRadius(0.15f);
        s->SetEnabled(false);
        g.AddComponent<MolotovGrenade>();
    });
    // The counter component is what lets a test find the spots on a client and count them there.
    rig.Template(FireSpot, [](Engine::GameObject& g) { g.AddComponent<ShownCounter>(); });
}

// A grenade of `weapon` made by client `owner` for its hero `thrower` at `at`, pushed along `direction`.
struct Throw {
    // Weapon and path are chosen apart: the weapon gives the payload its numbers, the path picks
    // the object that is made. The fire grenade tests change only the path and so keep the General
    // numbers.
    int weapon = General;
    const char* path = GeneralPath;
    Engine::Vector3 at{0, 1, 0};
    Engine::Vector3 direction{0, 0, 1};
    // With both pushes at zero the grenade simply drops, so its time to contact follows from the
    // height alone.
    float forward = 0;
    float up = 0;
    bool autoAim = false;
    // When false, the grenade is left without a damage function, the state the children of a
    // cluster are in.
    bool damageApplyer = true;
    std::optional<GrenadeActivateTypes> type;  // instead of the weapon's
};
// The thrower must already stand on the owner's client, since its identity and weapon are read
// there. The result is null when nothing was instantiated or the object has no Explosion.
Explosion* Make(WeaponRig& rig, int owner, int thrower, const Throw& t) {
    return rig.net.On(owner, [&]() -> Explosion* {
        const HeroGlobalData identity =
            rig.Hero(owner, thrower)->GetComponent<HeroGlobalDataComponent>()->Data();
        Net::ValueArray payload =
            Explosion::GetGrenadeData(WeaponsStaticLib::GetWeapon(t.weapon, 0), identity, t.direction,
                                      t.autoAim, BoomEffect, t.up, t.forward);
        // The type is replaced in the payload before the object is made, so every client's copy is
        // built with the same one.
        if (t.type)
            payload[ExplosionInstantinationData::ActivateType] =
                Net::Value(static_cast<std::uint8_t>(*t.type));
        auto* object = Net::Network::Get().Instantiate(t.path, t.at, Engine::Quat::Identity(), 0, payload);
        auto* grenade = object ? object->GetComponent<Explosion>() : nullptr;
        // The damage function is not in the payload. It is set on the owner's object after it is
        // made, so the other clients' copies do not get it from here.
        if (grenade && t.damageApplyer)
            grenade->DamageApplyer = rig.Weapons(owner, thrower)->Action()->MakeDamageApplyer();
        return grenade;
    });
}

// The sticky form of the timed bomb, dropped at `at`.
Throw Sticky(Engine::Vector3 at, std::optional<GrenadeActivateTypes> type = std::nullopt) {
    // Auto-aim is what makes this bomb cling. An empty type keeps the weapon's own timer; the
    // tests pass another one to see it cling without a timer.
    Throw t;
    t.weapon = Angry;
    t.path = AngryPath;
    t.autoAim = true;
    t.at = at;
    t.type = type;
    return t;
}

// The count adds up over the life of a rig, so callers start from a fresh rig or compare with an
// earlier reading. The controller is looked up inside On, which makes it that client's own.
int Effects(WeaponRig& rig, int client) {
    return rig.net.On(client, [] { return Battle::LevelController::Instance()->EffectsShown(); });
}
Engine::Vector3 LastEffect(WeaponRig& rig, int client) {
    return rig.net.On(client, [] { return Battle::LevelController::Instance()->LastEffectPosition(); });
}
// Frames until client 0 shows an explosion effect, at most `limit`; -1 when none came.
int FramesToBoom(WeaponRig& rig, int limit) {
    // The step comes before the check, so the result is the number of frames played: 180 means
    // three seconds. It needs a rig on which client 0 has shown no effect yet, or it would return
    // 1 at once.
    for (int frame = 1; frame <= limit; ++frame) {
        rig.Step();
        if (Effects(rig, 0) > 0) return frame;
    }
    return -1;
}

// The thrower stands at the origin, an enemy 5 m along x; a grenade is dropped from where it says.
struct ActivationCase {
    const char* name;
    int weapon;
    const char* path;
    std::optional<GrenadeActivateTypes> type;
    Engine::Vector3 drop;
    // The windows follow from free fall. From 2.3 m a grenade of radius 0.15 has 0.35 m to a head
    // at 1.8 m, about 0.27 seconds, which fits 0.15 to 0.4; a drop from 1 m to the ground takes a
    // little over 0.4.
    float earliest, latest;  // seconds after the throw; a negative earliest: it never goes off
    // On the ground that gives 0.2, and on a hero 1.8 m tall it gives 2.0, which tells what the
    // grenade was lying on or touching.
    float effectHeight;      // the effect stands 0.2 over what the blast's downward ray met; < 0: anywhere
};

TEST(GrenadeTest, EachActivationKindGoesOffByWhatItWaitsFor) {
    // The drop over the thrower would touch its head after about 0.27 seconds, so the lower limit
    // of 0.4 in that case fails if the thrower counts as a contact.
    constexpr Engine::Vector3 Ground{3, 1, 0}, OnThrower{0.2f, 2.3f, 0}, OnEnemy{5, 2.3f, 0};
    const ActivationCase cases[] = {
        {"contact: the ground", General, GeneralPath, std::nullopt, Ground, 0.3f, 0.6f, 0.2f},
        {"contact: its thrower does not count", General, GeneralPath, std::nullopt, OnThrower, 0.4f, 2.5f,
         0.2f},
        {"contact: an enemy", General, GeneralPath, std::nullopt, OnEnemy, 0.15f, 0.4f, 2.0f},
        {"gas: as the base", Gas, GasPath, std::nullopt, Ground, 0.3f, 0.6f, 0.2f},
        {"hero or timer: the ground waits for the timer", Tnt, TntPath, std::nullopt, Ground, 3, 3.15f, 0.2f},
        {"hero or timer: an enemy at once", Tnt, TntPath, std::nullopt, OnEnemy, 0.15f, 0.4f, 2.0f},
        {"hero or timer: its thrower alone waits", Tnt, TntPath, std::nullopt, OnThrower, 3, 3.15f, 0.2f},
        {"timer: contact does nothing", Angry, AngryPath, std::nullopt, OnEnemy, 3, 3.15f, -1},
        {"none: never by itself", General, GeneralPath, GrenadeActivateTypes::None, Ground, -1, 0, 0},
    };
    for (const ActivationCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own rig, because the effect count would otherwise carry over from
        // the case before.
        WeaponRig rig(2, Arsenal());
        rig.Bystander(0, Team::TeamOne, 1, {0, 0, 0});
        rig.Bystander(1, Team::TeamTwo, 2, {5, 0, 0}, 270);
        rig.Step(3);
        Throw t;
        t.weapon = c.weapon;
        t.path = c.path;
        t.type = c.type;
        t.at = c.drop;
        ASSERT_NE(Make(rig, 0, 1, t), nullptr);
        // Five seconds is well past the 3 second timer, so -1 here means that neither contact nor
        // timer set it off.
        const int frames = FramesToBoom(rig, 300);
        if (c.earliest < 0) {
            EXPECT_EQ(frames, -1);
            rig.Step(6);
            EXPECT_EQ(Effects(rig, 1), 0);
            continue;
        }
        ASSERT_GT(frames, 0);
        EXPECT_GE(frames / 60.0, c.earliest);
        EXPECT_LE(frames / 60.0, c.latest);
        // Client 0 has just shown the effect; the other client gets a few frames to receive the
        // explosion before both are checked.
        rig.Step(6);
        for (int client = 0; client < 2; ++client) {
            EXPECT_EQ(Effects(rig, client), 1) << client;
            // The timed bomb has no fixed height to compare, as it may have come to rest anywhere
            // after touching the enemy.
            if (c.effectHeight >= 0) {
                EXPECT_NEAR(LastEffect(rig, client).y, c.effectHeight, 0.1f) << client;
            }
        }
    }
}

// Heroes around a blast at the origin, with or without the thrower's damage function.
TEST(GrenadeTest, BlastHitsEveryoneInItsRadiusFullyAndSparesTheThrowersTeamOnlyThroughItsWeapon) {
    struct Stand {
        Team team;
        Engine::Vector3 at;
        // Health after a single blast of 30 from 100. The two columns differ only for the
        // teammate, who is spared through the weapon's damage function and hit without it.
        float withApplyer, without;
    };
    const Stand stands[] = {
        {Team::TeamTwo, {1, 0, 0}, 70, 70},     // an enemy near the centre
        {Team::TeamTwo, {0, 0, 2.6f}, 70, 70},  // an enemy at the edge: no fall-off
        {Team::TeamTwo, {0, 0, -4}, 100, 100},  // outside
        {Team::TeamOne, {-1, 0, 0}, 100, 70},   // the thrower's teammate
    };
    for (bool applyer : {true, false}) {
        SCOPED_TRACE(applyer ? "with the weapon's damage function" : "without (a cluster child)");
        WeaponRig rig(3, Arsenal());
        rig.Bystander(0, Team::TeamOne, 1, {0, 0, -10});
        std::int16_t id = 10;
        // Ids run from 10 in the order of the stands. The enemies belong to client 1 and the
        // teammate to client 2, so no hero whose health is checked is owned by the thrower's
        // client.
        for (const Stand& s : stands) rig.Bystander(s.team == Team::TeamOne ? 2 : 1, s.team, id++, s.at);
        rig.Step(3);
        Throw t;
        t.at = {0, 0.5f, 0};
        t.damageApplyer = applyer;
        ASSERT_NE(Make(rig, 0, 1, t), nullptr);
        rig.Step(60);
        for (int client = 0; client < 3; ++client) {
            // Starting again at 10 pairs each health with its stand. The message prints id - 1
            // because the comparison has already moved id on.
            id = 10;
            for (const Stand& s : stands)
                EXPECT_EQ(rig.Health(client, id++), applyer ? s.withApplyer : s.without)
                    << client << " " << id - 1;
        }
    }
}

TEST(GrenadeTest, StickyGrenadeClingsOnTheThrowersCopyAndGoesOffByItsTimerBehindTheHero) {
    WeaponRig rig(2, Arsenal());
    rig.Bystander(0, Team::TeamOne, 1, {0, 0, 0});
    rig.Bystander(0, Team::TeamOne, 3, {-4, 0, 4}, 180);  // a teammate: never clung to
    rig.Bystander(1, Team::TeamTwo, 2, {0, 0, 4}, 180);
    rig.Step(3);
    // Dropped 4.9 m over the heads: the enemy is touched a second after the throw.
    Throw t = Sticky({0, 1.8f + 0.15f + 4.9f, 4});
    Explosion* sticky = Make(rig, 0, 1, t);
    t.at.x = -4;
    t.type = GrenadeActivateTypes::Contact;  // so that it stays where it falls
    Explosion* onMate = Make(rig, 0, 1, t);
    ASSERT_NE(sticky, nullptr);
    ASSERT_NE(onMate, nullptr);
    // The view id is the same on every client, while the pointer is good only in client 0's scene.
    const std::int32_t viewId = rig.net.On(0, [&] { return sticky->networkView->ViewId(); });
    // Looks up the client's own copy by its view id. It also answers false when that client has no
    // such view or the object is not an auto-aim grenade.
    auto stuck = [&](int client, std::int32_t view) {
        return rig.net.On(client, [&] {
            auto* copy = Net::Network::Get().FindView(view);
            auto* grenade = copy ? dynamic_cast<AutoAimExplosion*>(copy->GetComponent<Explosion>()) : nullptr;
            return grenade && grenade->IsStuck();
        });
    };
    int frame = 0;
    // The frame counter starts at the throw and is carried through the later loops, so that the
    // end can be measured against the full three seconds.
    for (; frame < 120 && !stuck(0, viewId); ++frame) rig.Step();
    // A fall of 4.9 m takes one second, as half of 9.8 times one squared is 4.9.
    EXPECT_NEAR(frame / 60.0, 1.0, 0.1);
    ASSERT_TRUE(stuck(0, viewId));
    EXPECT_FALSE(stuck(1, viewId));
    EXPECT_FALSE(rig.net.On(0, [&] { return dynamic_cast<AutoAimExplosion*>(onMate)->IsStuck(); }));

    // It keeps half a metre behind the body point, wherever the hero goes and turns.
    Engine::Transform* hero = rig.Hero(0, 2)->transform();
    // Client 0's copy of the hero is moved, since that is the copy the grenade clings to. In 60
    // steps it goes 1.2 m along x and turns from 180 to 239 degrees, so following the position
    // without the turn would fail.
    for (int step = 0; step < 60; ++step) {
        rig.net.On(0, [&] {
            hero->SetPositionAndRotation(hero->Position() + Engine::Vector3(0.02f, 0, 0),
                                         Engine::Quat::Euler(0, 180.0f + static_cast<float>(step), 0));
            return 0;
        });
        rig.Step();
        ++frame;
        // Read after the step, so the grenade must have caught up with the hero within the same
        // frame.
        const Engine::Vector3 expected =
            rig.net.On(0, [&] { return hero->FindDeep("Body")->Position() - hero->Forward() * 0.5f; });
        ASSERT_LT(
            Engine::Vec::Distance(rig.net.On(0, [&] { return sticky->transform()->Position(); }), expected),
            1e-3f)
            << step;
    }
    // The hero is not moved by the test after this, so the blast is expected at this place.
    const Engine::Vector3 last = rig.net.On(0, [&] { return sticky->transform()->Position(); });
    // The timer started at the throw: three seconds in all.
    const int before = Effects(rig, 0);
    for (; frame < 240 && Effects(rig, 0) == before; ++frame) rig.Step();
    EXPECT_NEAR(frame / 60.0, 3.0, 0.1);
    rig.Step(6);
    // Client 1's copy never clung, yet its effect must stand where client 0's grenade was. Height
    // is left out, as it depends on what the blast's downward ray meets.
    for (int client = 0; client < 2; ++client) {
        EXPECT_NEAR(LastEffect(rig, client).x, last.x, 0.05f) << client;
        EXPECT_NEAR(LastEffect(rig, client).z, last.z, 0.05f) << client;
        EXPECT_EQ(rig.Health(client, 2), 70) << client;
    }
}

TEST(GrenadeTest, StickyGrenadeWithoutATimerClingsButNeverGoesOff) {
    for (GrenadeActivateTypes type : {GrenadeActivateTypes::Contact, GrenadeActivateTypes::None}) {
        SCOPED_TRACE(static_cast<int>(type));
        WeaponRig rig(2, Arsenal());
        rig.Bystander(0, Team::TeamOne, 1, {0, 0, 0});
        rig.Bystander(1, Team::TeamTwo, 2, {0, 0, 4}, 180);
        rig.Step(3);
        Explosion* sticky = Make(rig, 0, 1, Sticky({0, 2.3f, 4}, type));
        ASSERT_NE(sticky, nullptr);
        // Six seconds is twice the timer's length, and the enemy is touched after about 0.27
        // seconds, so both a contact and a timer would have shown by now.
        rig.Step(360);
        EXPECT_TRUE(rig.net.On(0, [&] { return dynamic_cast<AutoAimExplosion*>(sticky)->IsStuck(); }));
        EXPECT_EQ(Effects(rig, 0), 0);
        EXPECT_EQ(rig.Health(1, 2), 100);
    }
}

TEST(GrenadeTest, FireGrenadeLeavesFourSpotsOnTheWalkableGroundOfEveryClient) {
    // At the middle of the ground and at its edge, where the spot to the right finds no ground.
    for (auto [x, spots] : {std::pair{0.0f, 4}, {99.5f, 3}}) {
        SCOPED_TRACE(x);
        WeaponRig rig(3, Arsenal());
        AddTemplates(rig);
        // Six metres to the left keeps the thrower outside the 3 m blast, and on the ground when x
        // is 99.5.
        rig.Bystander(0, Team::TeamOne, 1, {x - 6, 0, 0});
        rig.Step(3);
        Throw t;
        t.path = MolotovPath;
        t.at = {x, 0.5f, 0};
        ASSERT_NE(Make(rig, 0, 1, t), nullptr);
        rig.Step(60);
        for (int client = 0; client < 3; ++client) {
            SCOPED_TRACE(client);
            EXPECT_EQ(rig.Takes(client, FireSpot), spots);
            rig.net.On(client, [&] {
                for (auto* spot : Engine::GameObject::FindObjectsOfType<ShownCounter>())
                    if (spot->gameObject()->Name() == FireSpot) {
                        const Engine::Vector3 p = spot->transform()->Position();
                        EXPECT_NEAR(p.y, 0, 0.01f);
                        // The sum of the two offsets is 1 only for spots straight along x or z,
                        // one metre from the grenade; a diagonal spot at that distance would give
                        // about 1.41. At x = 99.5 the spot at 100.5 is the one without ground.
                        EXPECT_NEAR(std::fabs(p.x - x) + std::fabs(p.z), 1, 0.1f);
                    }
            });
        }
    }
}

TEST(GrenadeTest, ClusterBurstsIntoFiveChildrenThatHurtEveryoneAround) {
    WeaponRig rig(2, Arsenal());
    rig.Bystander(0, Team::TeamOne, 1, {0, 0, -8});
    rig.Bystander(0, Team::TeamOne, 3, {1.5f, 0, 0});   // the thrower's teammate
    rig.Bystander(1, Team::TeamTwo, 2, {-1.5f, 0, 0});  // an enemy
    rig.Step(3);
    Throw t;
    t.weapon = HotDog;
    t.path = HotDogPath;
    t.at = {0, 0.5f, 0};
    ASSERT_NE(Make(rig, 0, 1, t), nullptr);
    // The burst: five children with a payload each, their directions 72 degrees apart.
    std::vector<Engine::Vector3> directions;
    // Stops at the first frame that has children, because they must be read before they land and
    // go off.
    for (int frame = 0; frame < 60 && directions.empty(); ++frame) {
        rig.Step();
        rig.net.On(0, [&] {
            for (auto* child : Engine::GameObject::FindObjectsOfType<HotDogExplosionChilds>()) {
                std::string why;
                const auto data = GrenadePayload::Decl.Decode(child->networkView->InstantiationData(), why);
                // A failed assertion leaves only this lambda, not the test; the count after the
                // loop then catches the missing directions.
                ASSERT_TRUE(data) << why;
                directions.push_back(*std::get<7>(*data));
                // Without a damage function the children's blasts do not spare the thrower's team,
                // which the health checks at the end rely on.
                EXPECT_FALSE(child->DamageApplyer);
                EXPECT_FALSE(child->hasWeaponAudioClips);
            }
        });
    }
    ASSERT_EQ(directions.size(), static_cast<std::size_t>(HotDogExplosion::CHILDREN));
    // About up from the grenade's own forward, which its spin has turned: the same tilt for all.
    std::vector<float> angles;
    for (const auto& d : directions) {
        EXPECT_NEAR(d.y, directions.front().y, 1e-4f);
        // The heading about the up axis, brought into 0 to 360 so that sorting puts neighbours
        // side by side: -90 becomes 270, and 10 goes to 370 and back to 10.
        angles.push_back(std::fmod(glm::degrees(std::atan2(d.x, d.z)) + 360.0f, 360.0f));
    }
    std::sort(angles.begin(), angles.end());
    // Four gaps of 72 make 288, which leaves 72 for the gap from the last back to the first, so
    // that one needs no check.
    for (std::size_t i = 1; i < angles.size(); ++i) EXPECT_NEAR(angles[i] - angles[i - 1], 72.0f, 0.01f);
    // Long enough for the children to reach client 1, short enough that they have not gone off
    // yet.
    rig.Step(2);
    EXPECT_EQ(
        rig.net.On(1, [] { return Engine::GameObject::FindObjectsOfType<HotDogExplosionChilds>().size(); }),
        directions.size());
    // The children fall and go off where they land; without the thrower's weapon they spare no one.
    rig.Step(120);
    for (int client = 0; client < 2; ++client) {
        SCOPED_TRACE(client);
        // One effect for the cluster grenade itself and one for each child, six in all.
        EXPECT_EQ(Effects(rig, client), 1 + HotDogExplosion::CHILDREN);
        // The first blast spares the teammate through the weapon's damage function, so this loss
        // can only come from the children.
        EXPECT_LT(rig.Health(client, 3), 100);
        // The first blast alone leaves the enemy at 70; less than that shows that at least one
        // child hit it too.
        EXPECT_LT(rig.Health(client, 2), 70);
        EXPECT_EQ(rig.Health(client, 2), rig.Health(0, 2));
        EXPECT_EQ(rig.Health(client, 3), rig.Health(0, 3));
    }
}

TEST(GrenadeTest, OneExplosionPerCopyAndNoneAskedForByAnotherClient) {
    WeaponRig rig(3, Arsenal());
    AddTemplates(rig);
    rig.Bystander(0, Team::TeamOne, 1, {-6, 0, 0});
    rig.Bystander(1, Team::TeamTwo, 2, {1, 0, 0});
    rig.Step(3);
    Throw t;
    t.path = MolotovPath;
    // With no activation of its own the grenade stays quiet, so every effect in this test comes
    // from a call made by the test.
    t.type = GrenadeActivateTypes::None;
    t.at = {0, 0.5f, 0};
    Explosion* grenade = Make(rig, 0, 1, t);
    ASSERT_NE(grenade, nullptr);
    const std::int32_t viewId = rig.net.On(0, [&] { return grenade->networkView->ViewId(); });
    // Half a second lets the grenade land and its copies appear on the other clients; the call
    // then gives a point 0.15 up, the centre of the resting sphere.
    rig.Step(30);
    // Another client asks for the explosion: no copy goes off, the owner's least of all.
    rig.net.On(1, [&] {
        auto* view = Net::Network::Get().FindView(viewId);
        ASSERT_NE(view, nullptr);
        view->RPC(Explosion::BoomCall.name, Net::RpcTarget::All, {Net::Value(glm::vec3(0, 0.15f, 0))});
    });
    rig.Step(10);
    for (int client = 0; client < 3; ++client) {
        EXPECT_EQ(rig.Takes(client, FireSpot), 0) << client;
        EXPECT_EQ(Effects(rig, client), 0) << client;
    }
    EXPECT_EQ(rig.Health(1, 2), 100);
    // The owner's call, twice over in one frame: each copy goes off once.
    rig.net.On(0, [&] {
        for (int i = 0; i < 2; ++i)
            grenade->networkView->RPC(Explosion::BoomCall.name, Net::RpcTarget::All,
                                      {Net::Value(glm::vec3(0, 0.15f, 0))});
    });
    rig.Step(10);
    for (int client = 0; client < 3; ++client) {
        SCOPED_TRACE(client);
        // A second explosion would show here as eight spots, two effects and a health of 40.
        EXPECT_EQ(rig.Takes(client, FireSpot), 4);
        EXPECT_EQ(Effects(rig, client), 1);
        EXPECT_EQ(rig.Health(client, 2), 70);
    }
}

// The thrower's target leaves the battle between being found and the throw: the attack ends at once, so
// the next enemy at the landing point is attacked.
TEST(GrenadeTest, TargetGoneBeforeTheThrowReopensTheGate) {
    WeaponServer aimed = Thrown();
    // This hero throws by its own weapon instead of through Make, so the weapon must find a target
    // first; the landing point at 9 m lies within its distance of 12.
    aimed.ExplosionTargetRadius = 2;
    WeaponRig rig(2, {{General, aimed, GeneralPath}});
    rig.Spawn(0, Team::TeamOne, 1, General, {0, 0, 0});
    constexpr Engine::Vector3 Landing{0, 0, 9};
    rig.Bystander(1, Team::TeamTwo, 2, Landing);
    rig.Step(3);
    WeaponAbstractAction* action = rig.net.On(0, [&] { return rig.Weapons(0, 1)->Action(); });
    int frames = 0;
    // Stops on the frame hero 2 becomes the target, when the attack has begun but the grenade is
    // not yet thrown. The limit of 60 keeps a weapon that finds nobody from hanging the test.
    while (rig.net.On(0, [&] { return rig.Weapons(0, 1)->CurrentTargetId(); }) != 2 && frames++ < 60)
        rig.Step();
    ASSERT_FALSE(action->isCanAttack) << "the attack on hero 2 has started";
    // Destroyed on client 1, which made the hero; the frames after it carry the removal to the
    // thrower's client.
    ASSERT_TRUE(rig.net.On(1, [&] { return Net::Network::Get().Destroy(rig.Hero(1, 2)); }));
    rig.Step(3);
    ASSERT_EQ(rig.Hero(0, 2), nullptr) << "gone before the throw";
    rig.Bystander(1, Team::TeamTwo, 3, Landing);
    // Three seconds cover finding hero 3, the throw, the flight and the damage reaching both
    // clients. If the gate stayed shut, the target would never become 3.
    rig.Step(180);
    EXPECT_EQ(rig.net.On(0, [&] { return rig.Weapons(0, 1)->CurrentTargetId(); }), 3);
    for (int client = 0; client < 2; ++client) EXPECT_LT(rig.Health(client, 3), 100) << client;
}

}  // namespace
}  // namespace Quornix::Testing

namespace Quornix::Testing {

using namespace Heroes;

namespace {

// A hero made from the game's hero template, not the weapon tests' own: a blast next to it hurts it on
// every client.
TEST(GrenadeTest, BlastHurtsAHeroOfTheHeroTemplate) {
    HeroRoom room(2);
    const std::int32_t victim = room.Spawn(1, {0, 0, 3}, Team::TeamTwo);
    // Each client has its own weapon rows, so they are loaded on each, with some frames to take
    // effect before the grenade is made.
    for (int client = 0; client < 2; ++client)
        room.rig.On(client, [&] { LoadWeaponRows({{General, Thrown(), ""}}); });
    room.Step(10);
    auto health = [&](int client) { return room.Find<DamageHandler>(client, victim)->HealthCurrent(); };
    // The starting health belongs to the hero template and is not set here, so the test compares
    // with what it finds instead of with 100.
    const float before = health(0);
    ASSERT_GT(before, 0);
    // No thrower hero stands in this room, so its identity is filled in by hand, on the team
    // opposite the victim's. No damage function is set either, and the victim is 1 m from the
    // blast.
    room.rig.On(0, [&] {
        HeroGlobalData thrower;
        thrower.SetData(1, Team::TeamOne, 0, 1);
        return Net::Network::Get().Instantiate(
            GeneralPath, {0, 0.5f, 2}, Engine::Quat::Identity(), 0,
            Explosion::GetGrenadeData(WeaponsStaticLib::GetWeapon(General, 0), thrower, {0, 0, 1}, false,
                                      BoomEffect, 0, 0));
    });
    room.Step(60);
    for (int client = 0; client < 2; ++client) EXPECT_LT(health(client), before) << client;
    EXPECT_EQ(health(0), health(1));
}

}  // namespace
}  // namespace Quornix::Testing
