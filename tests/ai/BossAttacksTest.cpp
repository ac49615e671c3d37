#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "ai/mobs/BossAnimatorSync.h"
#include "ai/mobs/BossAudio.h"
#include "ai/mobs/MobMeleeWeaponLogic.h"
#include "ai/mobs/MobMove.h"
#include "ai/mobs/NemesisMeleeAttack.h"
#include "ai/mobs/NemesisRocketAttack.h"
#include "ai/mobs/NemesisRunningAttack.h"
#include "battle/net/SyncRigidbody.h"
#include "foundation/util/TemplateBuilding.h"
#include "heroes/PlayerDamageHandler.h"
#include "heroes/explosions/Explosion.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/Resources.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/navigation/NavMeshAgent.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/rendering/Animator.h"
#include "tests/fixtures/game/ArenaRoom.h"

namespace Quornix::Testing {
namespace {

using AI::NemesisMeleeAttack;
using AI::NemesisRocketAttack;
using AI::NemesisRunningAttack;
using Engine::Vector3;
using VantrelLab::Nivorn::Mobs::MobItemModel;

constexpr float kNoRounds = 100000;
constexpr std::string_view kRig = "Tests/BossRig";
constexpr float kWalk = 4;
// Long enough for the other clients' copies of a moved hero to stand where it stands.
constexpr double kCatchUp = 2;

std::shared_ptr<Engine::AudioClip> Clip(double length) {
    auto clip = std::make_shared<Engine::AudioClip>();
    clip->length = length;
    return clip;
}

Engine::GameObject* Hidden(Engine::GameObject& parent, const char* name) {
    Engine::GameObject* child = Foundation::AddChildObject(parent, name);
    child->SetActive(false);
    return child;
}

// The boss's attacks on a creature body, wired through their fields as the boss's object wires them.
void BuildRig(Engine::GameObject& go) {
    go.SetTag("Mob");
    go.SetLayer(Engine::LayerMask::NameToLayer("Mob"));
    go.AddComponent<Net::NetworkView>();
    go.AddComponent<Heroes::HeroGlobalDataComponent>();
    Engine::GameObject* skin = Foundation::AddChildObject(go, "Skin");
    skin->AddComponent<Engine::Animator>();
    skin->AddComponent<AI::EndAttackAnimationEvent>();
    auto* body = go.AddComponent<Engine::CapsuleCollider>();
    body->SetRadius(0.6f);
    body->SetHeight(2.4f);
    body->SetCenter({0, 1.2f, 0});
    go.AddComponent<Engine::Rigidbody>()->SetIsKinematic(true);
    auto* agent = go.AddComponent<Engine::NavMeshAgent>();
    agent->SetEnabled(false);
    agent->speed = kWalk;
    agent->stoppingDistance = 0.1f;
    go.AddComponent<Engine::AudioSource>();
    go.AddComponent<AI::MobHealthLogic>();
    go.AddComponent<AI::BossAnimatorSync>();
    auto* audio = go.AddComponent<AI::BossAudio>();
    audio->damages = {Clip(0.4)};
    audio->deathes = {Clip(1)};
    audio->attacks = {Clip(0.5)};
    audio->greetings = {Clip(1), Clip(1.5)};
    audio->runLoop = Clip(1);
    audio->runEnd = Clip(0.5);
    audio->bossBoil = Clip(2);
    go.AddComponent<AI::MobMove>();
    go.AddComponent<AI::MobCommon>();

    Engine::GameObject* glow = Hidden(go, "FistGlow");
    Engine::GameObject* wave = Hidden(go, "Wave");
    wave->transform()->SetLocalPosition({0, 0, 1.5f});
    Engine::GameObject* zone = Foundation::AddChildObject(go, "ChargeZone");
    zone->SetLayer(go.Layer());
    auto* trigger = zone->AddComponent<Engine::SphereCollider>();
    trigger->SetRadius(1.2f);
    trigger->SetCenter({0, 1, 0});
    trigger->SetIsTrigger(true);
    trigger->SetEnabled(false);
    std::vector<Engine::Ref<Engine::GameObject>> points;
    for (int k = 0; k < 4; ++k) {
        Engine::GameObject* point = Foundation::AddChildObject(go, "RocketPoint" + std::to_string(k));
        point->transform()->SetLocalPosition({-0.6f + 0.4f * static_cast<float>(k), 3, 1.2f});
        points.emplace_back(point);
    }

    auto* melee = go.AddComponent<NemesisMeleeAttack>();
    melee->_fistGlow.Reset(glow);
    melee->_wave.Reset(wave);
    auto* charge = go.AddComponent<NemesisRunningAttack>();
    charge->_trigger.Reset(trigger);
    charge->_runningFireEffect.Reset(Hidden(go, "RunFire"));
    charge->_runningDustEffect.Reset(Hidden(go, "RunDust"));
    charge->_prepareDustEffect.Reset(Hidden(go, "PrepareDust"));
    charge->_speedMultiplier = 2;
    go.AddComponent<NemesisRocketAttack>()->_rocketRespawn = {points[0]};
    go.AddComponent<AI::NemesisFourRocketAttack>()->_rocketRespawn = points;
}

struct BossRoom : ArenaRoom {
    int bossView = 0;

    explicit BossRoom(int clients) : ArenaRoom(clients) {
        for (int i = 0; i < clients; ++i)
            On(i, [] {
                Foundation::RuntimeValues::Layers().Init();
                auto& resources = Engine::Application::Require().GetResources();
                if (!resources.HasTemplate(kRig)) resources.RegisterTemplate(std::string(kRig), BuildRig);
            });
    }

    // The arena with its heroes past their untargetable start, and the boss at `at` facing +z, set up from
    // `record` on every client.
    bool Ready(Vector3 at, const std::function<void(MobItemModel&)>& change = {}) {
        if (!Start(kNoRounds)) return false;
        SpawnHeroes();
        Seconds(ArenaModeController::NONTARGET_TIME);
        bossView = On(0, [&] {
            Engine::GameObject* go =
                Net::Network::Get().InstantiateSceneObject(std::string(kRig), at, Engine::Quat::Identity());
            return go ? go->GetComponent<Net::NetworkView>()->ViewId() : 0;
        });
        rig.Settle();
        if (bossView == 0) return false;
        record = *On(0, [] { return Data::ServerData::Mobs().GetModel("Boss"); });
        if (change) change(record);
        bool setUp = true;
        for (int i = 0; i < rig.Count(); ++i) {
            Engine::GameObject* copy = Boss<Net::NetworkView>(i)->gameObject();
            On(i, [&] {
                for (auto* attack : copy->GetComponents<AI::NemesisAttack>())
                    setUp = attack->Init(record) && setUp;
            });
        }
        return setUp;
    }
    MobItemModel record;

    template <class T>
    T* Boss(int i) {
        return On(i, [&]() -> T* {
            Net::NetworkView* view = Net::Network::Get().FindView(bossView);
            return view ? view->GetComponent<T>() : nullptr;
        });
    }
    // The boss's animation reaching its event on the master.
    void AnimationEvent() {
        auto* event = Boss<Net::NetworkView>(0)->GetComponentInChildren<AI::EndAttackAnimationEvent>();
        On(0, [&] { event->EndAttackEvent(); });
    }
    bool Flag(int i, const char* name) {
        AI::BossAnimatorSync* anim = Boss<AI::BossAnimatorSync>(i);
        return On(i, [&] { return anim->Flag(name); });
    }
    Vector3 BossAt() {
        Engine::Transform* boss = Boss<Net::NetworkView>(0)->transform();
        return On(0, [&] { return boss->Position(); });
    }
    // Client i's hero at `at`, standing; its copies follow through its stream.
    void Place(int i, Vector3 at) {
        Heroes::PlayerLogicRoot* hero = LocalHero(i);
        On(i, [&] {
            hero->transform()->SetPosition(at);
            if (auto* body = hero->GetComponent<Engine::Rigidbody>()) body->SetVelocity(Vector3(0));
        });
    }
    Heroes::PlayerDamageHandler* Health(int i) {
        Heroes::PlayerLogicRoot* hero = LocalHero(i);
        return On(i, [&] { return hero->GetComponent<Heroes::PlayerDamageHandler>(); });
    }
    double Now() {
        return On(0, [] { return Engine::Time::SinceStart(); });
    }
    void Seconds(double s) { rig.Step(static_cast<int>(std::lround(s / kArenaFrame))); }
    // Steps until `done` holds on the master, at most `limit` seconds; the time it took, or -1.
    double Until(const std::function<bool()>& done, double limit, double dt = kArenaFrame) {
        const double start = Now();
        for (int f = 0; f < static_cast<int>(limit / dt); ++f) {
            if (On(0, done)) return Now() - start;
            rig.Step(1, dt);
        }
        return -1;
    }
};

// Blow damage and hit counts on each hero's own client.
struct Victims {
    std::vector<int> hits;
    std::vector<float> before;
    std::vector<Engine::Connection> counted;
    explicit Victims(BossRoom& room) : hits(static_cast<std::size_t>(room.rig.Count()), 0) {
        for (int i = 0; i < room.rig.Count(); ++i) {
            Heroes::PlayerDamageHandler* handler = room.Health(i);
            room.On(i, [&] {
                handler->SetDamageReduction(Heroes::DamageMultiply::None);
                before.push_back(handler->HealthCurrent());
                counted.push_back(
                    handler->OnDamage.Connect([this, i] { ++hits[static_cast<std::size_t>(i)]; }));
            });
        }
    }
    float Lost(BossRoom& room, int i) {
        Heroes::PlayerDamageHandler* handler = room.Health(i);
        return before[static_cast<std::size_t>(i)] - room.On(i, [&] { return handler->HealthCurrent(); });
    }
};

// With three clients, one blow: the heroes in front within reach and inside the cone take the blow once
// each; the one 2 units behind, as near, takes nothing. The wave is left where it fell on every client,
// the boss rests, and 3 s later the wave is back in place and the brain is called back once.
TEST(BossAttacks, TheBlowStrikesOnlyTheHeroesInItsConeOnceEach) {
    BossRoom room(3);
    ASSERT_TRUE(room.Ready({-10, 0, -10}, [](MobItemModel& r) {
        r.Distance1 = 5;
        r.DamageSkill1 = 7;
    }));
    const Vector3 boss = room.BossAt();
    struct Case {
        Vector3 offset;
        bool struck;
    };
    // The nearest stands in front, so the boss keeps facing it while it winds up.
    const std::vector<Case> cases{{{0, 0, 1.4f}, true}, {{0, 0, -2}, false}, {{1.5f, 0, 3}, true}};
    for (int i = 0; i < 3; ++i) room.Place(i, boss + cases[static_cast<std::size_t>(i)].offset);
    room.Seconds(kCatchUp);
    Victims victims(room);
    auto* melee = room.Boss<NemesisMeleeAttack>(0);
    const float damage = melee->damage;
    EXPECT_FLOAT_EQ(damage, 7.0f * static_cast<float>(room.Mode(0)->AverageCharPower()));

    int ends = 0;
    room.On(0, [&] { melee->StartAttack([&] { ++ends; }); });
    room.rig.Settle();
    EXPECT_TRUE(room.Flag(2, "isAttackMelee"));
    room.AnimationEvent();
    room.AnimationEvent();
    room.rig.Settle();
    for (int i = 0; i < 3; ++i) {
        const Case& c = cases[static_cast<std::size_t>(i)];
        EXPECT_EQ(victims.hits[static_cast<std::size_t>(i)], c.struck ? 1 : 0) << "hero " << i;
        EXPECT_FLOAT_EQ(victims.Lost(room, i), c.struck ? damage : 0) << "hero " << i;
    }
    auto* seenWave = room.On(2, [&] { return room.Boss<NemesisMeleeAttack>(2)->_wave.Get(); });
    EXPECT_TRUE(room.On(2, [&] { return seenWave->ActiveSelf() && !seenWave->transform()->Parent(); }))
        << "left where it fell";
    EXPECT_TRUE(room.Flag(2, "isRelax"));
    EXPECT_FALSE(melee->IsReloaded());

    room.Seconds(2.4);
    EXPECT_EQ(ends, 0);
    room.Seconds(0.7);
    room.rig.Settle();
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(room.Flag(2, "isRelax"));
    EXPECT_TRUE(room.On(2, [&] { return !seenWave->ActiveSelf() && seenWave->transform()->Parent(); }));
    EXPECT_TRUE(melee->IsReloaded()) << "its reload is shorter than the wave";
}

// Charges from a standing start: the run ends 15 % beyond the aimed point on the same line, at the
// speed factor (1, logged, in place of one not above 0), or where the boss is blocked by the wall; the
// pause and the callback follow the end, and the agent walks at its own speed again.
TEST(BossAttacks, AChargeRunsThroughItsPointOrStopsWhereBlockedThenPauses) {
    struct Case {
        const char* name;
        Vector3 from, target;
        float multiplier;
        float expectedSpeed;
        bool blocked;
    };
    for (const Case c : {Case{"free", {-10, 0, -10}, {0, 0, -10}, 2, 2 * kWalk, false},
                         Case{"no factor", {-10, 0, -10}, {0, 0, -10}, 0, kWalk, false},
                         Case{"at the wall", {5, 0, 15}, {5, 0, 23}, 2, 2 * kWalk, true}}) {
        SCOPED_TRACE(c.name);
        BossRoom room(1);
        ASSERT_TRUE(room.Ready(c.from));
        auto* charge = room.Boss<NemesisRunningAttack>(0);
        auto* agent = room.Boss<Engine::NavMeshAgent>(0);
        charge->_speedMultiplier = c.multiplier;
        const Vector3 from = room.BossAt();
        double endedAt = -1;
        room.On(0, [&] { charge->StartAttack(c.target, [&] { endedAt = room.Now(); }); });
        room.Seconds(1.1);
        const Vector3 end = charge->_currentTarget;
        EXPECT_NEAR(glm::length(end - from), 1.15f * glm::length(c.target - from), 1e-3f);
        EXPECT_NEAR(glm::dot(glm::normalize(end - from), glm::normalize(c.target - from)), 1, 1e-5f);
        EXPECT_TRUE(room.Flag(0, "isShoulderAttack"));
        EXPECT_EQ(room.rig.App(0).GetLog().Contains(Engine::LogLevel::Error, "taken as 1"),
                  c.multiplier <= 0);

        room.AnimationEvent();
        room.rig.Step();
        EXPECT_FLOAT_EQ(agent->speed, c.expectedSpeed);
        EXPECT_TRUE(room.On(0, [&] { return charge->_runningFireEffect->ActiveSelf(); }));
        ASSERT_GE(room.Until([&] { return !charge->_isAttacking; }, 6), 0);
        const double finished = room.Now();
        const float left = glm::length(room.BossAt() - end);
        if (c.blocked)
            EXPECT_GT(left, NemesisRunningAttack::ArriveDistance);
        else
            EXPECT_LE(left, NemesisRunningAttack::ArriveDistance);
        EXPECT_FALSE(room.Flag(0, "isShoulderAttack"));
        EXPECT_TRUE(room.Flag(0, "isRelax"));
        EXPECT_FALSE(room.On(0, [&] { return charge->_trigger->Enabled(); }));
        EXPECT_FLOAT_EQ(agent->speed, kWalk);
        EXPECT_FALSE(charge->IsReloaded());
        ASSERT_GE(room.Until([&] { return endedAt >= 0; }, 1, 0.01), 0);
        EXPECT_NEAR(endedAt - finished, room.record.StunTime, 0.06);
        EXPECT_FALSE(room.Flag(0, "isRelax"));
    }
}

// A hero in the charge's way is hit once and knocked back by its own client, which alone moves it; the
// master's copy of the hero is not pushed.
TEST(BossAttacks, TheKnockBackActsOnTheHitHerosOwnClient) {
    BossRoom room(2);
    ASSERT_TRUE(room.Ready({-10, 0, -10}, [](MobItemModel& r) { r.DamageSkill2 = 3; }));
    room.Place(0, {-10, 0, 10});
    room.Place(1, {0, 0, -10});
    room.Seconds(kCatchUp);
    Victims victims(room);
    auto* charge = room.Boss<NemesisRunningAttack>(0);
    Heroes::PlayerLogicRoot* copy = room.On(0, [&] {
        for (auto* hero : Engine::GameObject::FindObjectsOfType<Heroes::PlayerLogicRoot>())
            if (!hero->GetComponent<Net::NetworkView>()->IsMine()) return hero;
        return static_cast<Heroes::PlayerLogicRoot*>(nullptr);
    });
    ASSERT_NE(copy, nullptr);
    const Vector3 target = room.On(0, [&] { return copy->transform()->Position(); });
    room.On(0, [&] { charge->StartAttack(target, [] {}); });
    room.Seconds(1.1);
    room.AnimationEvent();
    ASSERT_GE(room.Until([&] { return !charge->_isAttacking; }, 6), 0);
    room.rig.Settle();

    ASSERT_GE(charge->Hits(), 1);
    EXPECT_EQ(victims.hits[1], charge->Hits());
    EXPECT_FLOAT_EQ(victims.Lost(room, 1), 3.0f * static_cast<float>(room.Mode(0)->AverageCharPower()) *
                                               static_cast<float>(charge->Hits()));
    EXPECT_EQ(victims.hits[0], 0);
    auto pushes = [&](int i, Heroes::PlayerLogicRoot* hero) {
        return room.On(i, [&] { return hero->GetComponent<Battle::SyncRigidbody>()->AppliedPushes(); });
    };
    Heroes::PlayerLogicRoot* own = room.LocalHero(1);
    EXPECT_EQ(pushes(1, own), 3 * charge->Hits()) << "three velocity changes a hit";
    EXPECT_EQ(pushes(0, copy), 0);
    EXPECT_GT(room.On(1, [&] { return own->transform()->Position().x; }), 2) << "thrown along the charge";
}

// A rocket at a hero 2 units away or nearer leaves at zero speed; it carries the boss's thirteen-entry
// payload and explodes as a grenade, with the record's damage, on the hero below.
TEST(BossAttacks, ANearRocketDropsWithTheBossPayloadAndHitsWithTheRecordsDamage) {
    BossRoom room(2);
    ASSERT_TRUE(room.Ready({-10, 0, -10}, [](MobItemModel& r) {
        r.DamageSkill3 = 9;
        r.Radius3 = 3;
    }));
    EXPECT_EQ(room.On(0, [] { return NemesisRocketAttack::CalculateRocketFlyForce(0); }), Engine::Vector2(0));
    const Vector3 boss = room.BossAt();
    room.Place(1, boss + Vector3(0, 0, 1.6f));
    room.Seconds(kCatchUp);
    Victims victims(room);
    auto* rocket = room.Boss<NemesisRocketAttack>(0);
    const float damage = 9.0f * static_cast<float>(room.Mode(0)->AverageCharPower());
    EXPECT_FLOAT_EQ(rocket->damageMax, damage);
    int ends = 0;
    room.On(0, [&] { rocket->StartAttack(boss + Vector3(0, 0, 2), [&] { ++ends; }); });
    room.Seconds(1.1);
    EXPECT_TRUE(room.Flag(0, "isAttackRange"));
    room.AnimationEvent();
    room.rig.Settle();
    EXPECT_EQ(rocket->Launched(), 1);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(rocket->IsReloaded());

    const Net::ValueArray payload = room.On(1, [&] {
        for (auto* grenade : Engine::GameObject::FindObjectsOfType<Heroes::GeneralGrenade>())
            return grenade->GetComponent<Net::NetworkView>()->InstantiationData();
        return Net::ValueArray{};
    });
    std::string why;
    const auto data = Heroes::BossRocketPayload::Decl.Decode(payload, why);
    ASSERT_TRUE(data) << why;
    const auto& [type, force, radius, dealt, delay, team, weapon, direction, thrower, noAim, level, forward,
                 up] = *data;
    EXPECT_EQ(noAim, -1);
    EXPECT_EQ(weapon, 33);
    EXPECT_EQ(thrower, room.bossView);
    EXPECT_EQ(dealt, damage);
    EXPECT_EQ(radius, 3.0f);
    EXPECT_EQ(forward, 0.0f);
    EXPECT_EQ(up, 0.0f);

    ASSERT_GE(room.Until(
                  [&] { return Engine::GameObject::FindObjectsOfType<Heroes::GeneralGrenade>().empty(); }, 3),
              0);
    room.rig.Settle();
    EXPECT_EQ(victims.hits[1], 1);
    EXPECT_FLOAT_EQ(victims.Lost(room, 1), damage);
    // The rocket was made, thrown and blown up, with its effect, and no call of it was refused.
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(room.rig.App(i).GetLog().Contains("not sent")) << i;
        for (const char* prefix : {"[Weapons]", "[Mob]"})
            EXPECT_FALSE(room.rig.App(i).GetLog().Contains(Engine::LogLevel::Error, prefix)) << i << prefix;
    }
}

// The volley's four rockets leave a twentieth of a second apart, and the brain is called back 0.15 s
// after the fourth.
TEST(BossAttacks, TheVolleyLeavesFourRocketsApartAndCallsBackAfterTheLast) {
    BossRoom room(1);
    ASSERT_TRUE(room.Ready({-10, 0, -10}));
    auto* volley = room.Boss<AI::NemesisFourRocketAttack>(0);
    double endedAt = -1;
    room.On(0,
            [&] { volley->StartAttack(room.BossAt() + Vector3(0, 0, 14), [&] { endedAt = room.Now(); }); });
    room.Seconds(1.1);
    room.AnimationEvent();
    std::vector<double> launches{room.Now()};
    EXPECT_EQ(volley->Launched(), 1);
    while (endedAt < 0 && room.Now() - launches.front() < 1) {
        room.rig.Step(1, 0.01);
        if (volley->Launched() > static_cast<int>(launches.size())) launches.push_back(room.Now());
    }
    ASSERT_EQ(launches.size(), 4u);
    for (std::size_t k = 1; k < 4; ++k) EXPECT_NEAR(launches[k] - launches[k - 1], 0.05, 0.011) << k;
    EXPECT_NEAR(endedAt - launches.back(), 0.15, 0.011);
}

// A reset leaves each attack reloaded, whatever it was doing: the blow cut short in its wave (the rest
// ends on every client), the charge and the rocket reloading after their end.
TEST(BossAttacks, AResetLeavesEveryAttackReloaded) {
    BossRoom room(2);
    ASSERT_TRUE(room.Ready({-10, 0, -10}));
    room.Place(0, room.BossAt() + Vector3(0, 0, 2));
    room.Seconds(kCatchUp);
    auto* melee = room.Boss<NemesisMeleeAttack>(0);
    auto* charge = room.Boss<NemesisRunningAttack>(0);
    auto* rocket = room.Boss<NemesisRocketAttack>(0);
    struct Case {
        const char* name;
        AI::NemesisAttack* attack;
        std::function<void()> run;
        const char* flag;
    };
    const std::vector<Case> cases{
        {"blow in its wave", melee,
         [&] {
             room.On(0, [&] { melee->StartAttack([] {}); });
             room.AnimationEvent();
             room.AnimationEvent();
         },
         "isRelax"},
        {"charge", charge,
         [&] {
             room.On(0, [&] { charge->StartAttack(room.BossAt() + Vector3(6, 0, 0), [] {}); });
             room.Seconds(1.1);
             room.AnimationEvent();
             room.Until([&] { return !charge->_isAttacking; }, 5);
         },
         "isShoulderAttack"},
        {"charge in its pause", charge,
         [&] {
             // A pause long enough to be cut short.
             room.On(0, [&] {
                 charge->_relaxTime = 5;
                 charge->StartAttack(room.BossAt() + Vector3(6, 0, 0), [] {});
             });
             room.Seconds(1.1);
             room.AnimationEvent();
             room.Until([&] { return !charge->_isAttacking; }, 5);
             room.rig.Settle();
             ASSERT_TRUE(room.Flag(1, "isRelax"));
         },
         "isRelax"},
        {"rocket", rocket,
         [&] {
             room.On(0, [&] { rocket->StartAttack(room.BossAt() + Vector3(0, 0, 8), [] {}); });
             room.Seconds(1.1);
             room.AnimationEvent();
         },
         "isAttackRange"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.run();
        room.rig.Settle();
        EXPECT_FALSE(c.attack->IsReloaded());
        room.On(0, [&] { c.attack->ResetAttack(); });
        room.rig.Settle();
        EXPECT_TRUE(c.attack->IsReloaded());
        EXPECT_FALSE(c.attack->_isAttacking);
        EXPECT_FALSE(room.Flag(1, c.flag));
        room.Seconds(0.5);
        EXPECT_TRUE(c.attack->IsReloaded()) << "and stays so";
    }

    // A blow stopped before it lands ends without its callback; its late second event only reloads.
    int ends = 0;
    room.On(0, [&] { melee->StartAttack([&] { ++ends; }); });
    room.AnimationEvent();
    room.On(0, [&] { melee->ResetAttack(); });
    room.AnimationEvent();
    room.rig.Settle();
    Engine::GameObject* seenWave = room.Boss<NemesisMeleeAttack>(1)->_wave.Get();
    EXPECT_FALSE(room.On(1, [&] { return seenWave->ActiveSelf(); }));
    EXPECT_FALSE(melee->IsReloaded());
    room.Seconds(room.record.ReloadTime1 + 3);
    EXPECT_TRUE(melee->IsReloaded());
    EXPECT_EQ(ends, 0);
}

// The boss's calls come from the master alone: the same calls from another client change nothing on any
// copy, while the master's reach every client.
TEST(BossAttacks, TheBossCallsOfAnotherClientAreRefused) {
    BossRoom room(2);
    ASSERT_TRUE(room.Ready({-10, 0, -10}));
    auto* seen = room.Boss<Net::NetworkView>(1);
    auto* melee = room.Boss<NemesisMeleeAttack>(0);
    auto* charge = room.Boss<NemesisRunningAttack>(0);
    auto shown = [&](Engine::GameObject* go) { return room.On(0, [&] { return go->ActiveSelf(); }); };
    for (const char* call : {"StartShoulderAttack", "StartRelax", "StartAttackEffects", "StartWave",
                             "EnableAttackEffects", "StartSound"}) {
        room.On(1, [&] { seen->RPC(call, Net::RpcTarget::All); });
        room.rig.Settle();
        EXPECT_FALSE(room.Flag(0, "isShoulderAttack")) << call;
        EXPECT_FALSE(room.Flag(0, "isRelax")) << call;
        EXPECT_FALSE(room.Flag(0, "isAttackMelee")) << call;
        EXPECT_FALSE(shown(melee->_fistGlow.Get())) << call;
        EXPECT_FALSE(shown(melee->_wave.Get())) << call;
        EXPECT_FALSE(shown(charge->_runningFireEffect.Get())) << call;
    }
    room.On(0, [&] { room.Boss<AI::BossAnimatorSync>(0)->RPC_StartShoulderAttack(); });
    room.rig.Settle();
    EXPECT_TRUE(room.Flag(1, "isShoulderAttack"));
}

// The boss's voice: the bubbling loops while it rises; the charge loops its run and ends with one run-end;
// a greeting is one of its own; the death cry comes first and the bubbling once after the cry's length.
// Its default flags end a charge but not a pause.
TEST(BossAttacks, TheBossVoiceAndItsDefaultFlags) {
    BossRoom room(1);
    ASSERT_TRUE(room.Ready({-10, 0, -10}));
    auto* audio = room.Boss<AI::BossAudio>(0);
    Engine::AudioSource* source = audio->audioSource.Get();
    auto lastShot = [&] { return source->OneShots().empty() ? nullptr : source->OneShots().back().clip; };
    room.On(0, [&] { audio->Appearance(); });
    EXPECT_EQ(source->clip, audio->bossBoil);
    EXPECT_TRUE(source->loop);
    room.On(0, [&] { audio->StartRun(); });
    EXPECT_EQ(source->clip, audio->runLoop);
    EXPECT_TRUE(source->loop);
    room.On(0, [&] { audio->EndRun(); });
    EXPECT_FALSE(source->loop);
    EXPECT_EQ(lastShot(), audio->runEnd);
    room.On(0, [&] { audio->Greetings(); });
    EXPECT_NE(std::find(audio->greetings.begin(), audio->greetings.end(), lastShot()),
              audio->greetings.end());

    room.On(0, [&] { audio->Death(); });
    EXPECT_EQ(lastShot(), audio->deathes.front());
    room.Seconds(audio->deathes.front()->length - 0.1);
    EXPECT_EQ(lastShot(), audio->deathes.front());
    room.Seconds(0.2);
    EXPECT_EQ(lastShot(), audio->bossBoil);
    EXPECT_TRUE(source->loop);

    auto* anim = room.Boss<AI::BossAnimatorSync>(0);
    room.On(0, [&] {
        anim->StartShoulderAttack();
        anim->StartRelax();
        anim->SetDefaultState();
    });
    EXPECT_FALSE(room.Flag(0, "isShoulderAttack"));
    EXPECT_TRUE(room.Flag(0, "isRelax"));
}

// The grenade payload a grenade takes: the weapon system's fourteen entries, or the boss rocket's thirteen
// with the integer -1 in place of the auto-aim flag; anything else leaves it inert.
TEST(BossAttacks, AGrenadeTakesTheBossRocketPayloadAsWellAsItsOwn) {
    BossRoom room(1);
    ASSERT_TRUE(room.Ready({-10, 0, -10}));
    using I = Heroes::ExplosionInstantinationData;
    const Net::ValueArray boss = room.Boss<NemesisRocketAttack>(0)->rocketData;
    ASSERT_EQ(boss.size(), 13u);
    Net::ValueArray grenade = boss;
    grenade[I::AutoAim] = Net::Value(false);
    grenade.push_back(Net::Value(std::string("Explosions/Normal_Small_Explosion")));
    Net::ValueArray flagged = boss;
    flagged[I::AutoAim] = Net::Value(false);
    Net::ValueArray otherInteger = boss;
    otherInteger[I::AutoAim] = Net::Value(static_cast<std::int32_t>(2));
    Net::ValueArray shorter(boss.begin(), boss.end() - 1);
    struct Case {
        const char* name;
        const Net::ValueArray& data;
        bool taken;
    };
    for (const Case& c :
         {Case{"grenade", grenade, true}, Case{"boss rocket", boss, true},
          Case{"thirteen with a flag", flagged, false},
          Case{"thirteen with another integer", otherInteger, false}, Case{"twelve", shorter, false}}) {
        const bool taken = room.On(0, [&] {
            Engine::GameObject* go = Engine::GameObject::Create("Grenade");
            const bool ok = go->AddComponent<Heroes::GeneralGrenade>()->SetGrenadeData(c.data);
            Engine::Object::DestroyImmediate(go);
            return ok;
        });
        EXPECT_EQ(taken, c.taken) << c.name;
    }
}

}  // namespace
}  // namespace Quornix::Testing
