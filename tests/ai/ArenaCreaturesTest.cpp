#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "ai/mobs/DuckRangeAttack.h"
#include "ai/mobs/MobAnimatorSync.h"
#include "ai/mobs/MobMeleeWeaponLogic.h"
#include "ai/mobs/MobMove.h"
#include "ai/mobs/MobRelation.h"
#include "battle/net/NetworkObjectPool.h"
#include "data/ServerData.h"
#include "effects/ultas/UltaController.h"
#include "effects/ultas/UltaCuboVader.h"
#include "effects/ultas/UltaHeroes.h"
#include "heroes/PlayerDamageHandler.h"
#include "heroes/WeaponsStaticLib.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/rendering/LineRenderer.h"
#include "platform/net/TransformStreamView.h"
#include "tests/fixtures/battle/WeaponWorld.h"
#include "tests/fixtures/game/ArenaRoom.h"

namespace Quornix::Testing {
namespace {

using AI::MobCommon;
using AI::MobRelation;
using AI::MobState;

struct Creatures : ArenaRoom {
    // The physics layers as the start-up's runtime values leave them, so that bites and strikes find
    // their victims.
    explicit Creatures(int clients) : ArenaRoom(clients) {
        for (int i = 0; i < clients; ++i) On(i, [] { Foundation::RuntimeValues::Layers().Init(); });
    }

    // Every player's weapon power set to `power`, and the master's averages taken again.
    void SetWeaponPower(int power) {
        for (int i = 0; i < rig.Count(); ++i)
            On(i, [&] {
                auto& client = rig.Client(i);
                client.SetPlayerCustomProperties(
                    client.LocalPlayer()->actorNumber,
                    {{std::string(Battle::GameModeSettings::WeaponPower), Net::Value(power)}});
            });
        rig.Settle();
        for (int i = 0; i < rig.Count(); ++i) On(i, [&] { Mode(i)->CalculateTeamPower(); });
    }
    // The master takes a creature of the family's pool and flies it from `sky` to `land`.
    MobCommon* Release(AI::MobSpawner* spawner, Engine::Vector3 sky, Engine::Vector3 land) {
        return On(0, [&]() -> MobCommon* {
            Engine::GameObject* mob = spawner->mobPool->GetPooledObject();
            mob->transform()->SetPosition(sky);
            mob->GetComponent<MobRelation>()->StartFly(land);
            return mob->GetComponent<MobCommon>();
        });
    }
    // The copy of the creature with that view id on client i.
    MobCommon* Copy(int i, int viewId) {
        return On(i, [&]() -> MobCommon* {
            for (auto* mob : Engine::GameObject::FindObjectsOfType<MobCommon>(true))
                if (mob->GetNetworkViewId() == viewId) return mob;
            return nullptr;
        });
    }
    void Hit(int i, MobCommon* mob, float damage, int weapon = -1) {
        Deal(i, *mob, damage, weapon, Source(i));
    }
};

int MeleeWeaponId() {
    for (int id = 0; id < 200; ++id)
        if (Heroes::WeaponsStaticLib::IsWeaponMelee(id)) return id;
    return -1;
}

// Health is the record's times the arena's weapon power; each hit removes its damage rounded up and at
// least 1, on the master, and the others read it from the stream; only the killer's client scores, and a
// hit that arrives after the death changes nothing.
TEST(ArenaCreatures, HealthScalesRoundsHitsUpAndScoresOnlyTheKillersClientOnce) {
    Creatures room(2);
    ASSERT_TRUE(room.Start(kNoRounds));
    room.SetWeaponPower(3);
    ASSERT_EQ(room.Mode(0)->AverageWeaponPower(), 3);
    MobCommon* crow = room.Release(room.Crows(0), {10, 6, 10}, {10, 0, 10});
    room.Seconds(1.5);
    room.rig.Settle();
    ASSERT_TRUE(crow->isInit);
    AI::MobHealthLogic* health = crow->_mobHealthLogic.Get();
    EXPECT_FLOAT_EQ(health->healthMaximal, 120) << "Hp 40 x weapon power 3";
    MobCommon* seen = room.Copy(1, crow->GetNetworkViewId());
    ASSERT_NE(seen, nullptr);
    EXPECT_FLOAT_EQ(seen->GetCurrentHp(), 120) << "streamed to the other client";

    struct Case {
        float damage;
        float removed;
    };
    float expected = 120;
    for (const Case c : {Case{0.3f, 1}, Case{0, 1}, Case{2.1f, 3}}) {
        room.Hit(1, seen, c.damage);
        room.rig.Settle();
        expected -= c.removed;
        EXPECT_FLOAT_EQ(health->healthCurrent, expected) << "a hit of " << c.damage;
        EXPECT_FLOAT_EQ(seen->GetCurrentHp(), expected) << "a hit of " << c.damage << ", as streamed";
    }
    room.Hit(1, seen, AI::MobHealthLogic::MaxDamage);
    room.rig.Settle();
    EXPECT_TRUE(crow->IsDead());
    EXPECT_TRUE(seen->IsDead());
    EXPECT_EQ(room.Mode(1)->Score(), health->scoreForDeath);
    EXPECT_EQ(room.Mode(0)->Score(), 0) << "only the killer's client";

    // A hit sent before its sender heard of the death: the master ignores it.
    const float after = health->healthCurrent;
    room.On(1, [&] {
        seen->_networkView->Send(AI::MobHealthLogic::DamageCall, Net::RpcTarget::All, 50.0f, -1,
                                 Engine::Vector3(0), room.Source(1));
    });
    room.rig.Settle();
    EXPECT_FLOAT_EQ(health->healthCurrent, after);
    EXPECT_EQ(room.Mode(1)->Score(), health->scoreForDeath) << "no second death, no second score";

    // Values no weapon deals are refused by every receiver.
    for (const float bad : {std::nanf(""), -5.0f, 2 * AI::MobHealthLogic::MaxDamage}) {
        const bool sent = room.On(1, [&] {
            return seen->_networkView->Send(AI::MobHealthLogic::DamageCall, Net::RpcTarget::All, bad, -1,
                                            Engine::Vector3(0), room.Source(1));
        });
        EXPECT_FALSE(sent) << bad;
    }
}

// A melee hit pushes the body on the master; a death during the push waits for it, then for the stun,
// before the collider goes and, 0.5 s later, the body sinks; it sinks at most 0.5 units before it is made
// dynamic again.
TEST(ArenaCreatures, DeathWaitsForThePushThenTheStunAndTheBodySinksHalfAUnit) {
    Creatures room(2);
    ASSERT_TRUE(room.Start(kNoRounds));
    const int melee = MeleeWeaponId();
    ASSERT_GE(melee, 0);
    MobCommon* crow = room.Release(room.Crows(0), {-10, 6, -10}, {-10, 0, -10});
    room.Seconds(1.5);
    ASSERT_TRUE(crow->isInit);
    room.On(0, [&] {
        crow->Damage(AI::MobHealthLogic::MaxDamage, melee,
                     crow->transform()->Position() - crow->transform()->Forward(), room.Source(0));
        crow->StartStun(1.0f);
    });
    EXPECT_TRUE(crow->IsDead());
    EXPECT_TRUE(crow->IsPushed());
    room.Seconds(0.3);
    EXPECT_TRUE(crow->isInit) << "the death sequence waits for the push";
    room.Seconds(0.4);
    EXPECT_FALSE(crow->isInit) << "the push is over";
    EXPECT_TRUE(crow->_collider->Enabled()) << "the stun still runs";
    room.Seconds(0.5);
    EXPECT_FALSE(crow->_collider->Enabled());

    // The sinking itself, on a creature that stands.
    MobCommon* other = room.Release(room.Crows(0), {-12, 6, 12}, {-12, 0, 12});
    room.Seconds(1.5);
    float lowest = 0, start = 0;
    room.On(0, [&] {
        other->SetCanRun(false);
        start = lowest = other->transform()->Position().y;
        other->_mobMove->StartDeathMoveDown();
    });
    for (int f = 0; f < 60; ++f) {
        room.rig.Step();
        lowest = std::min(lowest, other->transform()->Position().y);
    }
    EXPECT_NEAR(start - lowest, 0.5f, 0.06f);
    EXPECT_FALSE(other->_mobMove->IsDeathMove());
}

// The bite reaches a victim 60 degrees off the creature's forward direction, not one 95 degrees off; a
// bite plays its attack fireRate after aiming, deals its damage 0.2 s later and ends fireRate after that.
TEST(ArenaCreatures, TheBiteConeAndItsTiming) {
    Creatures room(2);
    ASSERT_TRUE(room.Start(kNoRounds));
    room.SpawnHeroes();
    MobCommon* crow = room.Release(room.Crows(0), {16, 6, -16}, {16, 0, -16});
    room.Seconds(1.5);
    auto* bite = room.On(0, [&] { return crow->GetComponent<AI::MobMeleeWeaponLogic>(); });
    room.On(0, [&] {
        crow->transform()->SetRotation(Engine::Quaternion(1, 0, 0, 0));
        const Engine::Vector3 at = crow->transform()->Position();
        for (const auto& [degrees, bitten] : std::map<float, bool>{{60, true}, {95, false}, {30, true}}) {
            const float r = glm::radians(degrees);
            EXPECT_EQ(bite->InBite(at + Engine::Vector3(std::sin(r), 0, std::cos(r))), bitten) << degrees;
        }
    });

    // Timing: stop the creature's own ticking and run one bite by hand.
    const float fireRate = bite->fireRate;
    ASSERT_GT(fireRate, 0);
    double endedAt = -1;
    AI::MobAnimatorSync* anim = crow->_mobAnimatorSync.Get();
    room.On(0, [&] {
        crow->isCanAttack = false;
        bite->Attack([&] { endedAt = Engine::Time::SinceStart(); });
    });
    const double started = room.On(0, [] { return Engine::Time::SinceStart(); });
    double attackAt = -1;
    for (int f = 0; f < 200 && endedAt < 0; ++f) {
        room.rig.Step();
        if (attackAt < 0 && room.On(0, [&] { return anim->Flag("isAttackMelee"); }))
            attackAt = room.On(0, [] { return Engine::Time::SinceStart(); });
    }
    ASSERT_GE(endedAt, 0);
    EXPECT_NEAR(attackAt - started, fireRate, 2 * kArenaFrame);
    EXPECT_NEAR(endedAt - started, 2 * fireRate + 0.2, 2 * kArenaFrame);
    EXPECT_FALSE(room.On(0, [&] { return anim->Flag("isAttackMelee"); }));
}

// The weighted draw: a budget of 20 and one row of 5 points gives its spawner 4 creatures; with weights
// [1, 1] both rows are reached; a table that cannot be spent is refused with a logged error; a boss round
// counts the boss spawner among the active ones.
TEST(ArenaCreatures, TheRoundDrawSpendsTheBudgetAndReachesEveryWeightedRow) {
    Creatures room(1);
    ASSERT_TRUE(room.Start(kNoRounds));
    auto* rounds = static_cast<AI::ZombieBirdRoundSpawnerController*>(room.Spawner(0));
    room.On(0, [&] {
        const auto four = rounds->Draw({{{"crow", 1}, 5}}, 20);
        ASSERT_TRUE(four);
        EXPECT_EQ((*four)[0], 4);
        using Rows = std::vector<AI::ZombiBirdSpawnData>;
        const Rows two{{{"crow", 1}, 5}, {{"duck", 1}, 5}};
        EXPECT_EQ(AI::ZombieBirdRoundSpawnerController::RowFor(two, 0), 0u);
        EXPECT_EQ(AI::ZombieBirdRoundSpawnerController::RowFor(two, 1), 1u) << "the second row is reachable";
        EXPECT_EQ(AI::ZombieBirdRoundSpawnerController::RowFor(Rows{{{"none", 0}, 5}, {{"crow", 1}, 5}}, 0),
                  1u)
            << "a row of no weight is never drawn";
        const auto both = rounds->Draw(two, 200);
        ASSERT_TRUE(both);
        EXPECT_GT((*both)[0], 0);
        EXPECT_GT((*both)[1], 0);
        // A row more than the scene has spawners.
        const Rows tooMany(rounds->_mobSpawners.size() + 1, AI::ZombiBirdSpawnData{{"a", 1}, 5});
        for (const Rows& bad : {Rows{}, Rows{{{"a", 0}, 5}}, Rows{{{"a", 1}, 0}}, tooMany})
            EXPECT_FALSE(rounds->Draw(bad, 20));
    });

    // The records by exact name; a spawner whose record the catalogue lacks does not start.
    room.On(0, [&] {
        EXPECT_TRUE(Data::ServerData::Mobs().GetModel("Crow"));
        EXPECT_FALSE(Data::ServerData::Mobs().GetModel("crow")) << "exact, case-sensitive";
        AI::CrowSpawner* crows = AI::CrowSpawner::Instance();
        const std::string name = crows->mobServerName;
        crows->mobServerName = "x";
        EXPECT_FALSE(crows->Init(3, ""));
        crows->mobServerName = name;
        EXPECT_TRUE(crows->Init(0, ""));
    });

    // A boss round: the boss spawner counts with the spawners that received creatures.
    struct Boss : AI::BossRoundSpawner {
        int asked = 0;
        bool RPC_InitNextBoss() override {
            ++asked;
            return true;
        }
        Engine::Routine StartSpawnCoroutine() override { co_return; }
        Engine::Routine CreateNextWave(std::vector<AI::TwoPoints>) override { co_return; }
    };
    int ends = 0;
    room.On(0, [&] {
        auto* boss = Engine::GameObject::Create("Boss")->AddComponent<Boss>();
        rounds->_nemesisSpawner.Reset(boss);
        rounds->spawnDataRounds[2].mobs = {{{"crow", 1}, 5}, {{"duck", 0}, 10}};
        rounds->RoundInit(2, [&] { ++ends; });
        EXPECT_EQ(rounds->ActiveSpawners(), 2) << "the crows and the boss; the ducks drew nothing";
        EXPECT_EQ(boss->asked, 1);
        rounds->spawnDataRounds[1].mobs = {{{"crow", 1}, 5}};
        rounds->RoundInit(1, [&] { ++ends; });
        EXPECT_EQ(rounds->ActiveSpawners(), 1) << "no boss in round 1";
    });
    EXPECT_EQ(ends, 0);
}

// Three clients: a round of crows flies in and lives on the master while the others follow its
// transforms and counters; the master leaves mid-round, the new master resumes the flying and the living
// creatures and spawns on from the streamed counts, and the round ends once.
TEST(ArenaCreatures, ANewMasterResumesTheCreaturesAndTheRoundEndsOnce) {
    Creatures room(3);
    ASSERT_TRUE(room.Start(kNoRounds));
    std::vector<int> ends(3, 0);
    room.rig.Each([&](int i) {
        auto* rounds = static_cast<AI::ZombieBirdRoundSpawnerController*>(room.Spawner(i));
        rounds->spawnDataRounds[0].mobs = {{{"crow", 1}, 5}, {{"duck", 0}, 10}};
        rounds->RoundInit(0, [&ends, i] { ++ends[static_cast<std::size_t>(i)]; });
    });
    // The first wave flies in and lands; the second is on its way.
    room.Seconds(3.0);
    EXPECT_EQ(room.Crows(0)->remainingNumber, 1);
    room.rig.Settle();
    EXPECT_EQ(room.Crows(2)->remainingNumber, room.Crows(0)->remainingNumber) << "streamed";
    EXPECT_EQ(room.Crows(2)->aliveNumber, room.Crows(0)->aliveNumber);
    const auto living = room.Mobs(0);
    ASSERT_FALSE(living.empty());
    MobCommon* far = room.Copy(2, living[0]->GetNetworkViewId());
    ASSERT_NE(far, nullptr);
    EXPECT_LT(glm::length(far->transform()->Position() - living[0]->transform()->Position()), 0.6f)
        << "the others follow the master's transform";
    room.Seconds(1.9);
    std::map<int, MobState> states;
    for (MobCommon* mob : room.Mobs(1))
        states[mob->GetNetworkViewId()] =
            room.On(1, [&] { return mob->GetComponent<MobRelation>()->currentState; });
    ASSERT_FALSE(states.empty());

    room.On(0, [&] { room.rig.Client(0).LeaveRoom(); });
    room.rig.Settle();
    ASSERT_TRUE(room.rig.Client(1).IsMasterClient() || room.rig.Client(2).IsMasterClient());
    const int master = room.rig.Client(1).IsMasterClient() ? 1 : 2;
    const int other = 3 - master;
    int flying = 0, alive = 0;
    for (MobCommon* mob : room.Mobs(master)) {
        auto* relation = room.On(master, [&] { return mob->GetComponent<MobRelation>(); });
        if (relation->currentState == MobState::Fly) ++flying;
        if (relation->currentState == MobState::Life) ++alive;
        EXPECT_FLOAT_EQ(mob->GetCurrentHp(), mob->_mobHealthLogic->healthMaximal)
            << "re-initialised: full health";
    }
    EXPECT_GT(flying + alive, 0);
    room.Seconds(3);
    for (MobCommon* mob : room.Mobs(master))
        EXPECT_EQ(room.On(master, [&] { return mob->GetComponent<MobRelation>()->currentState; }),
                  MobState::Life)
            << "the flights resumed to their landing";

    for (int f = 0; f < 600 && ends[static_cast<std::size_t>(master)] == 0; ++f) {
        if (f % 10 == 0)
            for (MobCommon* mob : room.Mobs(other)) room.Hit(other, mob, AI::MobHealthLogic::MaxDamage);
        room.rig.Step();
    }
    room.Seconds(5);
    EXPECT_EQ(ends[static_cast<std::size_t>(master)], 1) << "the round ends once, on the new master";
    EXPECT_EQ(ends[static_cast<std::size_t>(other)], 0);
    EXPECT_LE(room.Crows(master)->remainingNumber, 0);
    EXPECT_EQ(room.Crows(master)->aliveNumber, 0);
}

// The master kills the round's last crow and leaves before its next stream: the others have the death but
// a stream that still counts the crow alive. The new master counts the living crows from the crows
// themselves, finds none and ends the round, once.
TEST(ArenaCreatures, ARoundWhoseLastCreatureDiesAsTheMasterLeavesEndsOnTheNewMaster) {
    Creatures room(3);
    ASSERT_TRUE(room.Start(kNoRounds));
    std::vector<int> ends(3, 0);
    room.rig.Each([&](int i) {
        auto* rounds = static_cast<AI::ZombieBirdRoundSpawnerController*>(room.Spawner(i));
        rounds->spawnDataRounds[0].mobs = {{{"crow", 1}, 5}};
        rounds->RoundInit(0, [&ends, i] { ++ends[static_cast<std::size_t>(i)]; });
    });
    const auto landed = [&] {
        const auto mobs = room.Mobs(0);
        return room.Crows(0)->remainingNumber <= 0 && !mobs.empty() &&
               static_cast<int>(mobs.size()) == room.Crows(0)->aliveNumber &&
               std::all_of(mobs.begin(), mobs.end(), [&](MobCommon* mob) {
                   return room.On(0, [&] { return mob->GetComponent<MobRelation>()->currentState; }) ==
                          MobState::Life;
               });
    };
    for (int f = 0; f < 600 && !landed(); ++f) room.rig.Step();
    ASSERT_TRUE(landed());
    auto mobs = room.Mobs(0);
    ASSERT_GE(mobs.size(), 2u);
    MobCommon* last = mobs.back();
    mobs.pop_back();
    for (MobCommon* mob : mobs) room.Hit(0, mob, AI::MobHealthLogic::MaxDamage);
    room.rig.Settle();
    ASSERT_EQ(room.Crows(0)->aliveNumber, 1);
    ASSERT_EQ(room.Crows(1)->aliveNumber, 1) << "streamed";
    EXPECT_EQ(ends, (std::vector<int>{0, 0, 0}));

    room.Hit(0, last, AI::MobHealthLogic::MaxDamage);
    room.On(0, [&] { room.rig.Client(0).LeaveRoom(); });
    EXPECT_EQ(ends[0], 1) << "the old master ended the round for itself";
    room.rig.Settle();
    const int master = room.rig.Client(1).IsMasterClient() ? 1 : 2;
    ASSERT_TRUE(room.rig.Client(master).IsMasterClient());
    room.Seconds(2);
    EXPECT_EQ(ends[static_cast<std::size_t>(master)], 1) << "the round ends on the new master";
    EXPECT_EQ(ends[static_cast<std::size_t>(3 - master)], 0);
    EXPECT_EQ(room.Crows(master)->aliveNumber, 0);
    EXPECT_EQ(room.Spawner(master)->ActiveSpawners(), 0);
}

// Ducks: never a drop while two are alive; a landing kills the player 4.9 units away, not the one 5.1
// away; the puke's six recounts launch at 8 to 13 and strike a player inside its radius six times, and its
// drawn arc then fades point by point.
TEST(ArenaCreatures, DucksDropWhileFewerThanTwoLiveLandingKillsWithinFiveAndPukeStrikesSixTimes) {
    Creatures room(2);
    ASSERT_TRUE(room.Start(kNoRounds));
    room.SpawnHeroes();
    AI::DuckSpawner* ducks = room.Ducks(0);

    // Two ducks alive: the routine waits and drops nothing.
    room.On(0, [&] {
        ducks->Init(5, "");
        ducks->aliveNumber = 2;
        ducks->StartSpawn();
    });
    room.Seconds(4);
    EXPECT_EQ(ducks->remainingNumber, 5) << "nothing dropped while two live";
    room.On(0, [&] {
        ducks->remainingNumber = 0;
        ducks->aliveNumber = 0;
    });

    // The landing strike, by the distance of each hero.
    auto* hero0 = room.LocalHero(0);
    auto* hero1 = room.LocalHero(1);
    ASSERT_TRUE(hero0 && hero1);
    const Engine::Vector3 land{8, 0, 8};
    room.On(0, [&] { hero0->transform()->SetPosition(land + Engine::Vector3(4.9f, 0, 0)); });
    room.On(1, [&] { hero1->transform()->SetPosition(land + Engine::Vector3(-5.1f, 0, 0)); });
    room.Seconds(0.5);
    MobCommon* duck = room.Release(ducks, {8, 25, 8}, land);
    for (int f = 0;
         f < 100 &&
         room.On(0, [&] { return duck->GetComponent<MobRelation>()->currentState != MobState::Life; });
         ++f)
        room.rig.Step();
    room.rig.Settle();
    auto dead = [&](int i, Heroes::PlayerLogicRoot* hero) {
        return room.On(i,
                       [&] { return !hero || hero->GetComponent<Heroes::PlayerDamageHandler>()->IsDead(); });
    };
    EXPECT_TRUE(dead(0, room.LocalHero(0))) << "4.9 units from the landing";
    EXPECT_FALSE(dead(1, room.LocalHero(1))) << "5.1 units from the landing";

    // The puke: six recounts at 8..13, each striking the player in its radius.
    auto* puke = room.On(0, [&] { return duck->GetComponent<AI::DuckRangeAttack>(); });
    int hits = 0;
    Heroes::PlayerLogicRoot* target = room.LocalHero(1);
    ASSERT_NE(target, nullptr);
    Engine::Connection counted = room.On(1, [&] {
        return target->GetComponent<Heroes::PlayerDamageHandler>()->OnDamage.Connect([&] { ++hits; });
    });
    room.On(0, [&] {
        duck->isCanAttack = false;
        puke->_velocityModificator = 8;
        // Every arc's end within reach of the player.
        puke->_damageRadius = 1000;
        puke->distance = 1000;
        puke->StartAttack();
    });
    // The drawn arc, sampled every frame: it grows with the recounts, then fades one point at a time.
    std::vector<int> drawn;
    for (double t = 0; t < 5; t += kArenaFrame) {
        room.rig.Step();
        drawn.push_back(room.On(0, [&] { return puke->_lineRenderer->PositionCount(); }));
    }
    EXPECT_EQ(puke->LastSpeeds(), (std::vector<float>{8, 9, 10, 11, 12, 13}));
    EXPECT_EQ(hits, 6) << "the living player in the radius, once a recount";
    const auto longest = std::max_element(drawn.begin(), drawn.end());
    ASSERT_GT(*longest, 2);
    for (auto it = longest; it + 1 != drawn.end(); ++it)
        EXPECT_TRUE(it[1] == it[0] || it[1] == it[0] - 1) << "the fading arc loses one point a step";
    EXPECT_EQ(drawn.back(), 0);
    EXPECT_FALSE(room.On(0, [&] { return puke->endPoint->ActiveSelf(); })) << "the end marker goes with it";
}

// Calls only the master sends are refused from another client, pushes stronger or longer than any the
// game sends are refused, and a push as strong as the Vader ulta's, asked by another client, pushes the
// master's creature and pauses that client's transform stream while its own copy is pushed.
TEST(ArenaCreatures, MasterOnlyCallsAndOversizedPushesFromAnotherClientAreRefused) {
    Creatures room(2);
    ASSERT_TRUE(room.Start(kNoRounds));
    MobCommon* crow = room.Release(room.Crows(0), {6, 6, -6}, {6, 0, -6});
    room.Seconds(1.5);
    room.rig.Settle();
    MobCommon* seen = room.Copy(1, crow->GetNetworkViewId());
    ASSERT_NE(seen, nullptr);
    const int alive = room.Crows(0)->aliveNumber;
    const auto raw = [&](const char* method, Net::ValueArray arguments) {
        room.On(1, [&] { seen->_networkView->RPC(method, Net::RpcTarget::All, std::move(arguments)); });
        room.rig.Settle();
    };
    raw("ChangeState", {Net::Value(std::int32_t{0})});
    raw("ReturnToPool", {});
    raw("SyncInit", {});
    raw("Death", {Net::Value::Custom(Heroes::HeroGlobalData::NetworkTypeCode, room.Source(1))});
    raw("PushBackMaster", {Net::Value(Engine::Vector3(1, 0, 0)), Net::Value(200.0f), Net::Value(0.5f)});
    raw("PushBackMaster", {Net::Value(Engine::Vector3(1, 0, 0)), Net::Value(30.0f), Net::Value(5.0f)});
    raw("PushBackMaster", {Net::Value(Engine::Vector3(100, 0, 0)), Net::Value(10.0f), Net::Value(0.5f)});
    EXPECT_EQ(room.On(0, [&] { return crow->GetComponent<MobRelation>()->currentState; }), MobState::Life);
    EXPECT_EQ(room.Crows(0)->aliveNumber, alive);
    EXPECT_TRUE(crow->gameObject()->ActiveSelf());
    EXPECT_FALSE(crow->IsDead());
    EXPECT_FALSE(crow->IsPushed());

    // The Vader ulta's push (force 100 for 1 s) from client 1: the master pushes the body, client 1 its
    // own copy, its stream paused meanwhile.
    auto* stream = room.On(1, [&] { return seen->GetComponent<Net::TransformStreamView>(); });
    const int skippedBefore = stream->SkippedWhilePaused();
    room.On(1, [&] { seen->PushBack({1, 0, 0}, 100, 1); });
    room.rig.Step(2);
    EXPECT_TRUE(crow->IsPushed());
    EXPECT_FALSE(stream->Enabled());
    room.Seconds(0.6);
    EXPECT_GT(stream->SkippedWhilePaused(), skippedBefore);
    room.Seconds(0.6);
    EXPECT_TRUE(stream->Enabled()) << "resumed after the push time and 0.1 s";
}

// A Vader of the game's catalogue (its ulta radius 6) on a client that is not the master uses its ulta
// next to a creature: the creature is hurt once, and every client sees it thrown away from the hero.
TEST(ArenaCreatures, TheVaderUltaOfAnotherClientThrowsACreatureOnEveryClient) {
    Creatures room(3);
    for (int i = 0; i < 3; ++i) room.On(i, [] { EXPECT_TRUE(LoadFixtureGameData()); });
    ASSERT_TRUE(room.Start(kNoRounds));
    constexpr int vader = 1;
    for (int i = 0; i < 3; ++i)
        room.On(i, [&] { Battle::PlayerSpawner::Instance()->CreatePlayer(i == vader ? 1 : 7, 1, 1005, 1); });
    room.rig.Settle();
    Heroes::PlayerLogicRoot* hero = room.LocalHero(vader);
    ASSERT_NE(hero, nullptr);
    auto* ulta =
        room.On(vader, [&] { return hero->GetComponentInChildren<Effects::Ulta::UltaController>(); });
    ASSERT_TRUE(ulta && ulta->Logic());
    EXPECT_FLOAT_EQ(ulta->Logic()->currentParameters.radius, 6) << "the catalogue's ulta distance";
    const Engine::Vector3 at = room.On(vader, [&] { return hero->transform()->Position(); });
    MobCommon* crow =
        room.Release(room.Crows(0), at + Engine::Vector3(0, 6, 3), at + Engine::Vector3(0, 0, 3));
    room.Seconds(1.5);
    room.rig.Settle();
    ASSERT_TRUE(crow->isInit);
    const int viewId = crow->GetNetworkViewId();
    room.On(0, [&] {
        crow->SetCanRun(false);
        crow->isCanAttack = false;
    });
    room.rig.Settle();
    const auto distances = [&] {
        std::vector<float> d;
        for (int i = 0; i < 3; ++i) {
            MobCommon* copy = room.Copy(i, viewId);
            Engine::Vector3 from = room.On(i, [&] {
                for (auto* root : Engine::GameObject::FindObjectsOfType<Heroes::PlayerLogicRoot>())
                    if (auto* view = root->GetComponent<Net::NetworkView>();
                        view && view->OwnerActorNumber() == room.rig.Client(vader).LocalPlayer()->actorNumber)
                        return root->transform()->Position();
                return Engine::Vector3(1e6f);
            });
            const auto flat = [](Engine::Vector3 v) { return Engine::Vector3(v.x, 0, v.z); };
            d.push_back(copy ? Engine::Vec::Distance(flat(copy->transform()->Position()), flat(from)) : -1);
        }
        return d;
    };
    const std::vector<float> before = distances();
    for (float d : before) ASSERT_LT(d, 4.0f) << "the creature stands within the ulta's reach";
    const float health = crow->GetCurrentHp();
    room.On(vader, [&] {
        ulta->SetUltaScores(Effects::Ulta::UltaController::FULL_ULTA_SCORES);
        ulta->StartUltaAnimation();
    });
    bool pushed = false;
    for (int f = 0; f < 80 && !pushed; ++f) {
        room.rig.Step();
        pushed = crow->IsPushed();
    }
    EXPECT_TRUE(pushed) << "the master's body is thrown";
    room.Seconds(1.5);
    const std::vector<float> after = distances();
    for (int i = 0; i < 3; ++i)
        EXPECT_GT(after[static_cast<std::size_t>(i)], before[static_cast<std::size_t>(i)] + 2) << i;
    EXPECT_LT(crow->GetCurrentHp(), health) << "hurt by the ulta";
}

// A hero's weapon hits a creature of the arena, and a creature's bite hits a hero.
TEST(ArenaCreatures, AHerosWeaponHitsACreatureAndABiteHitsAHero) {
    Creatures room(1);
    room.On(0, [] { EXPECT_TRUE(LoadFixtureGameData()); });
    ASSERT_TRUE(room.Start(kNoRounds));
    // The hammer, a melee weapon of the catalogue.
    constexpr int hammer = 1004;
    ASSERT_TRUE(Heroes::WeaponsStaticLib::IsWeaponMelee(hammer));
    room.On(0, [] { Battle::PlayerSpawner::Instance()->CreatePlayer(7, 1, hammer, 1); });
    room.rig.Settle();
    Heroes::PlayerLogicRoot* hero = room.LocalHero(0);
    ASSERT_NE(hero, nullptr);
    const Engine::Vector3 at = room.On(0, [&] { return hero->transform()->Position(); });
    MobCommon* crow =
        room.Release(room.Crows(0), at + Engine::Vector3(0, 6, 1.5f), at + Engine::Vector3(0, 0, 1.5f));
    room.Seconds(1.5);
    ASSERT_TRUE(crow->isInit);
    int heroHits = 0;
    Engine::Connection counted = room.On(0, [&] {
        return hero->GetComponent<Heroes::PlayerDamageHandler>()->OnDamage.Connect([&] { ++heroHits; });
    });
    room.Seconds(4);
    EXPECT_GT(heroHits, 0) << "the creature bites the hero";
    EXPECT_LT(crow->GetCurrentHp(), crow->_mobHealthLogic->healthMaximal)
        << "the hero's hammer hits the creature";
}

// The pushes heroes send creatures all pass the bound another client's push is held to.
TEST(ArenaCreatures, EveryPushTheHeroesSendIsWithinTheBound) {
    struct Case {
        const char* what;
        Engine::Vector3 direction;
        float force, time;
    };
    const float diagonal = std::sqrt(2.0f);
    for (const Case c :
         {Case{"melee", {1, 0, 0}, MobCommon::PUSH_FORCE, MobCommon::PUSH_TIME},
          Case{"Vader", {0, 0, 1}, Effects::Ulta::UltaCuboVader::MobPushForce, 1},
          Case{"Dator", {1, 1, 0}, Effects::Ulta::UltaCubodator::PUSH_FORCE, 1},
          Case{"Dator, facing up a slope", {0, 2, 0}, Effects::Ulta::UltaCubodator::PUSH_FORCE, 1},
          Case{"Kin", {0, 70, 0}, 1, 1}, Case{"shark", {0, 0, 2}, 1, 0.1f}}) {
        EXPECT_TRUE(MobCommon::IsPushDirection(c.direction)) << c.what;
        EXPECT_TRUE(MobCommon::IsWithinPushBound(c.direction, c.force)) << c.what;
        EXPECT_LE(c.force, MobCommon::MaxPushStrength) << c.what;
        EXPECT_LE(c.time, MobCommon::MaxPushTime) << c.what;
    }
    EXPECT_FALSE(MobCommon::IsWithinPushBound({diagonal, diagonal, 0}, 100)) << "twice the Vader's throw";
}

// The spawn pairs: a pick never repeats the one before and the first is never the first pair; a holder
// of one pair gives that pair. A duck finds no drop without a player or without ground under one.
TEST(ArenaCreatures, SpawnPairsAlternateAndADropNeedsAPlayerOverGround) {
    Creatures room(1);
    ASSERT_TRUE(room.Start(kNoRounds));
    room.On(0, [&] {
        AI::TwoPointsHolder* holder = AI::TwoPointsHolder::Instance();
        ASSERT_NE(holder, nullptr);
        ASSERT_GE(holder->Count(), 3u);
        const Engine::Vector3 first =
            holder->transform()->GetChild(0)->GetComponent<AI::TwoPointsWrap>()->GetTwoPoints().GetSkyPoint();
        const auto picks = holder->GetRandomPositions(50);
        EXPECT_NE(picks[0].GetSkyPoint(), first) << "the first pick is never the first pair";
        for (std::size_t k = 1; k < picks.size(); ++k)
            EXPECT_NE(picks[k].GetSkyPoint(), picks[k - 1].GetSkyPoint());

        EXPECT_FALSE(AI::DuckSpawner::DropAbove(nullptr));
        Engine::GameObject* offMap = Engine::GameObject::Create("OffMap");
        offMap->transform()->SetPosition({500, 0, 500});
        EXPECT_FALSE(AI::DuckSpawner::DropAbove(offMap->transform())) << "no ground under it";
        offMap->transform()->SetPosition({3, 0, 3});
        const auto drop = AI::DuckSpawner::DropAbove(offMap->transform());
        ASSERT_TRUE(drop);
        EXPECT_NEAR(drop->GetIslandPoint().y, 0, 0.01f);
        EXPECT_FLOAT_EQ(drop->GetSkyPoint().y, AI::DuckSpawner::SkyHeight);
        Engine::Object::Destroy(holder->gameObject());
    });
    room.rig.Step();
    room.On(0, [&] {
        Engine::GameObject* single = Engine::GameObject::Create("SinglePairHolder");
        Engine::GameObject* pair = Engine::GameObject::Create("Pair");
        pair->transform()->SetParent(single->transform(), false);
        auto* wrap = pair->AddComponent<AI::TwoPointsWrap>();
        wrap->islandPoint.Reset(pair->transform());
        wrap->skyPoint.Reset(pair->transform());
        pair->transform()->SetPosition({1, 2, 3});
        auto* holder = single->AddComponent<AI::TwoPointsHolder>();
        ASSERT_EQ(AI::TwoPointsHolder::Instance(), holder);
        for (const auto& pick : holder->GetRandomPositions(3))
            EXPECT_EQ(pick.GetSkyPoint(), Engine::Vector3(1, 2, 3));
    });
}

// A melee hit on a creature still flying in stuns and hurts it but does not push it; killed in flight, it
// lands dead: no life starts, and it goes back to its pool.
TEST(ArenaCreatures, ACreatureHitInFlightIsNotPushedAndKilledInFlightStartsNoLife) {
    Creatures room(2);
    ASSERT_TRUE(room.Start(kNoRounds));
    const int melee = MeleeWeaponId();
    ASSERT_GE(melee, 0);
    MobCommon* crow = room.Release(room.Crows(0), {0, 15, 12}, {0, 0, 12});
    room.rig.Step(3);
    ASSERT_TRUE(crow->isFly);
    const float full = crow->GetCurrentHp();
    room.On(0, [&] {
        crow->Damage(1, melee, crow->transform()->Position() + Engine::Vector3(1, 0, 0), room.Source(0));
    });
    EXPECT_FALSE(crow->IsPushed()) << "no push in flight";
    EXPECT_TRUE(crow->IsStun());
    EXPECT_FLOAT_EQ(crow->GetCurrentHp(), full - 1);

    room.On(0, [&] {
        crow->Damage(AI::MobHealthLogic::MaxDamage, -1, crow->transform()->Position(), room.Source(0));
    });
    EXPECT_TRUE(crow->IsDead());
    room.Seconds(1.0);
    auto* relation = room.On(0, [&] { return crow->GetComponent<MobRelation>(); });
    EXPECT_EQ(relation->currentState, MobState::inPull);
    EXPECT_FALSE(crow->isCanAttack) << "no life started at the landing";
    room.Seconds(1.0);
    EXPECT_FALSE(crow->gameObject()->ActiveSelf()) << "parked 1.5 s after its death";
}

// A wave of three sent for the round's last crow, each crow killed as soon as it is out: the family reports
// its round once, after the wave's last crow, not each time none of the crows already out is alive.
TEST(ArenaCreatures, AWaveKilledAsItComesOutReportsTheRoundOnceAfterItsLastCrow) {
    Creatures room(2);
    ASSERT_TRUE(room.Start(kNoRounds));
    AI::CrowSpawner* crows = room.Crows(0);
    std::vector<int> remainingAtReport;
    room.On(0, [&] {
        crows->_oneTimeSpawnNumber = 3;
        ASSERT_TRUE(crows->Init(1, ""));
        crows->InitAllMobDeathAction([&] { remainingAtReport.push_back(crows->remainingNumber); });
        crows->StartSpawn();
    });
    int kills = 0;
    for (int f = 0; f < 400; ++f) {
        for (MobCommon* mob : room.Mobs(0)) {
            room.Hit(0, mob, AI::MobHealthLogic::MaxDamage);
            ++kills;
        }
        room.rig.Step();
    }
    EXPECT_EQ(kills, 3);
    EXPECT_EQ(remainingAtReport, std::vector<int>{-2});
    EXPECT_FALSE(crows->IsActive());
}

// The worms alive on client i, in view id order.
std::vector<MobCommon*> Worms(Creatures& room, int i) {
    std::vector<MobCommon*> worms;
    for (MobCommon* mob : room.Mobs(i))
        if (room.On(i, [&] { return mob->GetComponent<AI::WormSpawnerRelation>() != nullptr; }))
            worms.push_back(mob);
    return worms;
}

// A griffin released by the master, living and standing still with its aim held, far from everyone.
MobCommon* StillGriffin(Creatures& room, Engine::Vector3 land) {
    MobCommon* griffin = room.Release(room.Griffins(0), land + Engine::Vector3(0, 6, 0), land);
    for (int f = 0;
         f < 100 &&
         room.On(0, [&] { return griffin->GetComponent<MobRelation>()->currentState != MobState::Life; });
         ++f)
        room.rig.Step();
    room.On(0, [&] {
        griffin->isCanAttack = false;
        griffin->SetCanRun(false);
    });
    return griffin;
}

// The arena map brings the griffins with their worms' own pool and records; the spawner reports the
// round only when no griffin and no worm lives.
TEST(ArenaCreatures, TheArenaMapBringsGriffinsWithTheirWorms) {
    Creatures room(1);
    ASSERT_TRUE(room.Start(kNoRounds));
    AI::GriffinWormSpawner* griffins = room.Griffins(0);
    ASSERT_NE(griffins, nullptr);
    ASSERT_TRUE(griffins->wormPool);
    EXPECT_TRUE(griffins->wormPool->gameObject()->ActiveSelf()) << "stocked with the griffins' pool";
    ASSERT_TRUE(griffins->WormItem);
    EXPECT_EQ(griffins->WormItem->Name, "Червь");
    ASSERT_TRUE(griffins->MobItem);
    EXPECT_EQ(griffins->MobItem->Name, "Griffin");
    auto* rounds = static_cast<AI::ZombieBirdRoundSpawnerController*>(room.Spawner(0));
    EXPECT_EQ(rounds->_mobSpawners.back().Get(), griffins) << "the last row of a round is the griffins'";

    // A wave of the map's griffins flies in from the spawn pairs.
    room.On(0, [&] {
        griffins->Init(2, "");
        griffins->StartSpawn();
    });
    room.Seconds(3);
    EXPECT_EQ(griffins->remainingNumber, 0);
    EXPECT_EQ(griffins->aliveNumber, 2);

    // No ground under the burst: the worms come out around (0, 1, 0).
    room.On(0, [&] {
        EXPECT_EQ(AI::GriffinWormSpawner::SpawnWormOnTheGround({500, -300, 500}), Engine::Vector3(0, 1, 0));
    });
    const std::string name = room.On(0, [&] { return griffins->_wormName; });
    room.On(0, [&] {
        griffins->_wormName = "Worm";
        EXPECT_FALSE(griffins->Init(1, "")) << "the worms' record must exist";
        griffins->_wormName = name;
    });
}

TEST(ArenaCreatures, TheGriffinBlastGrowsWithDistanceUpToItsReach) {
    Engine::Application app;
    Engine::Application::Scope scope{app};
    auto* blast = Engine::GameObject::Create("Griffin")->AddComponent<AI::GriffinAttackLogic>();
    blast->distance = 4;
    blast->damage = 40;
    struct Case {
        float at, share;
    };
    for (const Case c : {Case{0, 0}, Case{1, 0.25f}, Case{2, 0.5f}, Case{3.9f, 0.975f}, Case{4.5f, 0}})
        EXPECT_NEAR(blast->DamageAt(c.at), 40 * c.share, 1e-4) << c.at << " units away";
    blast->distance = 0;
    EXPECT_EQ(blast->DamageAt(0.5f), 0) << "no reach, no blast";
}

// Two heroes within reach in the same frame start one explosion; at its end, with three clients, the
// master alone deals the blast, stronger with distance: 1 unit of a reach of 4 takes a quarter, 3.9
// units 0.975 of the damage, 4.5 units nothing. Four worms string out from the burst, set up at once, turned
// only about the vertical, and the round waits for the last of them.
TEST(ArenaCreatures, AGriffinBlowsUpOnceAndItsWormsHoldTheRound) {
    Creatures room(3);
    ASSERT_TRUE(room.Start(kNoRounds));
    room.SpawnHeroes();
    AI::GriffinWormSpawner* griffins = room.Griffins(0);
    int ends = 0;
    room.On(0, [&] {
        griffins->InitAllMobDeathAction([&] { ++ends; });
        griffins->aliveNumber = 1;
    });
    MobCommon* griffin = StillGriffin(room, {-6, 0, -6});
    const Engine::Vector3 at = room.On(0, [&] { return griffin->transform()->Position(); });
    const std::vector<float> offsets{1, 3.9f, 4.5f};
    std::vector<float> before(3);
    std::vector<int> hits(3, 0);
    std::vector<Engine::Connection> counted;
    for (int i = 0; i < 3; ++i) {
        Heroes::PlayerLogicRoot* hero = room.LocalHero(i);
        ASSERT_NE(hero, nullptr);
        room.On(i, [&] {
            hero->transform()->SetPosition(at + Engine::Vector3(offsets[static_cast<std::size_t>(i)], 0, 0));
            auto* handler = hero->GetComponent<Heroes::PlayerDamageHandler>();
            // The blast itself, not the hero's class armour.
            handler->SetDamageReduction(Heroes::DamageMultiply::None);
            before[static_cast<std::size_t>(i)] = handler->HealthCurrent();
            counted.push_back(handler->OnDamage.Connect([&hits, i] { ++hits[static_cast<std::size_t>(i)]; }));
        });
    }
    // Past the heroes' untargetable start.
    room.Seconds(ArenaModeController::NONTARGET_TIME);
    auto* attack = room.On(0, [&] { return griffin->GetComponent<AI::GriffinAttackLogic>(); });
    room.On(0, [&] {
        attack->distance = 4;
        attack->damage = 40;
        griffin->isCanAttack = true;
    });
    room.rig.Step();
    EXPECT_EQ(attack->State(), AI::GriffinAttackLogic::AttackState::Attack);
    // What each hero takes by its distance at the blast, rounded up.
    std::vector<float> expected(3);
    for (int i = 0; i < 3; ++i)
        expected[static_cast<std::size_t>(i)] = room.On(i, [&] {
            Heroes::PlayerLogicRoot* own = room.LocalHero(i);
            const float d = glm::length(own->transform()->Position() - at);
            const float raw = d < 4 ? 40 * d / 4 : 0;
            return std::ceil(raw);
        });
    EXPECT_GT(expected[1], expected[0]) << "the farther hero takes more";
    EXPECT_EQ(expected[2], 0) << "beyond the reach";
    room.rig.Settle();
    for (int i = 1; i < 3; ++i) {
        MobCommon* copy = room.Copy(i, griffin->GetNetworkViewId());
        EXPECT_TRUE(room.On(i, [&] { return copy->GetComponent<AI::GriffinHealthLogic>()->IsStartAttack(); }))
            << "the explosion plays on client " << i;
    }
    room.Seconds(1.2);
    room.rig.Settle();
    for (int i = 0; i < 3; ++i) {
        const float now = room.On(i, [&] {
            return room.LocalHero(i)->GetComponent<Heroes::PlayerDamageHandler>()->HealthCurrent();
        });
        const auto k = static_cast<std::size_t>(i);
        EXPECT_FLOAT_EQ(before[k] - now, expected[k]) << "the hero " << offsets[k] << " units away";
        EXPECT_EQ(hits[k], expected[k] > 0 ? 1 : 0)
            << "the blast once, for the hero " << offsets[k] << " away";
    }
    EXPECT_EQ(griffins->aliveNumber, 0);
    EXPECT_EQ(griffins->_aliveWorm, 4) << "one explosion: one brood";
    room.rig.Settle();
    EXPECT_EQ(room.Griffins(2)->_aliveWorm, 4) << "streamed";

    const auto worms = Worms(room, 0);
    ASSERT_EQ(worms.size(), 4u);
    const Engine::Vector3 ground =
        room.On(0, [&] { return AI::GriffinWormSpawner::SpawnWormOnTheGround(at); });
    Engine::Vector3 previous = ground;
    std::vector<MobCommon*> placed = worms;
    // Worms in the order they were placed: each a step from the one before.
    for (std::size_t n = 0; n < 4; ++n) {
        auto next = std::find_if(placed.begin(), placed.end(), [&](MobCommon* w) {
            const Engine::Vector3 d = room.On(0, [&] { return w->transform()->Position(); }) - previous;
            return d.x >= -0.5f - 1e-4f && d.x <= 1.5f + 1e-4f && d.z >= -0.5f - 1e-4f && d.z <= 1.5f + 1e-4f;
        });
        ASSERT_NE(next, placed.end()) << "worm " << n << " is a step of -0.5..1.5 from the one before";
        previous = room.On(0, [&] { return (*next)->transform()->Position(); });
        placed.erase(next);
    }
    for (MobCommon* worm : worms) {
        const Engine::Quaternion q = room.On(0, [&] { return worm->transform()->Rotation(); });
        EXPECT_NEAR(glm::length(q), 1, 1e-4f) << "a unit rotation";
        EXPECT_NEAR(q.x, 0, 1e-4f);
        EXPECT_NEAR(q.z, 0, 1e-4f) << "turned only about the vertical";
        EXPECT_FLOAT_EQ(worm->_mobHealthLogic->healthMaximal, 60) << "set up from its record at once";
    }

    // The round waits for the worms: it ends with the last.
    for (std::size_t n = 0; n < worms.size(); ++n) {
        EXPECT_EQ(ends, 0) << n << " worms killed";
        room.Hit(0, worms[n], AI::MobHealthLogic::MaxDamage);
        room.rig.Settle();
    }
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(griffins->_aliveWorm, 0);
    room.Seconds(3);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(Worms(room, 0).empty());
}

// A griffin killed before it reached anyone plays its explosion and lets out its four worms, but deals no
// blast; the killer's client scores once, even when the death is heard twice.
TEST(ArenaCreatures, AGriffinKilledFirstBurstsWithoutABlastAndScoresOnce) {
    Creatures room(2);
    ASSERT_TRUE(room.Start(kNoRounds));
    room.SpawnHeroes();
    MobCommon* griffin = StillGriffin(room, {6, 0, -6});
    Heroes::PlayerLogicRoot* hero = room.LocalHero(1);
    ASSERT_NE(hero, nullptr);
    const Engine::Vector3 at = room.On(0, [&] { return griffin->transform()->Position(); });
    int hits = 0;
    Engine::Connection counted = room.On(1, [&] {
        hero->transform()->SetPosition(at + Engine::Vector3(1, 0, 0));
        return hero->GetComponent<Heroes::PlayerDamageHandler>()->OnDamage.Connect([&] { ++hits; });
    });
    room.Seconds(0.5);
    MobCommon* seen = room.Copy(1, griffin->GetNetworkViewId());
    ASSERT_NE(seen, nullptr);
    room.Hit(1, seen, AI::MobHealthLogic::MaxDamage);
    room.rig.Settle();
    EXPECT_TRUE(griffin->IsDead());
    EXPECT_TRUE(room.On(1, [&] { return seen->GetComponent<AI::GriffinHealthLogic>()->IsStartAttack(); }));
    const int score = room.Mode(1)->Score();
    EXPECT_EQ(score, griffin->_mobHealthLogic->scoreForDeath);
    EXPECT_EQ(room.Mode(0)->Score(), 0);
    room.On(0, [&] { griffin->_mobHealthLogic->RPC_Death(room.Source(1)); });
    room.rig.Settle();
    EXPECT_EQ(room.Mode(1)->Score(), score) << "scored once";

    room.Seconds(1.2);
    room.rig.Settle();
    EXPECT_EQ(hits, 0) << "a killed griffin deals no blast";
    EXPECT_EQ(Worms(room, 0).size(), 4u);
    EXPECT_EQ(room.Griffins(0)->_aliveWorm, 4);
}

}  // namespace
}  // namespace Quornix::Testing

namespace Quornix::Testing {

// A player's hit on a creature in its own hero's name is held to what that hero deals by the catalogue:
// the master refuses a stronger one, says so once, and takes an honest one.
TEST(ArenaCreatures, AHitStrongerThanTheHittersHeroDealsIsRefusedByTheMaster) {
    Creatures room(2);
    ASSERT_TRUE(room.Start(kNoRounds));
    // The hero and weapon catalogues, as after start-up, so that every client knows what a hero deals.
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(room.On(i, [] { return LoadFixtureGameData(); }));
    room.SpawnHeroes();
    MobCommon* crow = room.Release(room.Crows(0), {10, 6, 10}, {10, 0, 10});
    room.Seconds(1.5);
    room.rig.Settle();
    ASSERT_TRUE(crow->isInit);
    AI::MobHealthLogic* health = crow->_mobHealthLogic.Get();
    const float full = health->healthCurrent;
    MobCommon* seen = room.Copy(1, crow->GetNetworkViewId());
    ASSERT_NE(seen, nullptr);
    Heroes::PlayerLogicRoot* hero = room.LocalHero(1);
    ASSERT_NE(hero, nullptr);
    const Heroes::HeroGlobalData source =
        room.On(1, [&] { return hero->GetComponent<Heroes::HeroGlobalDataComponent>()->Data(); });
    const float reach = room.Reach(1, source).value_or(0);
    ASSERT_GT(reach, 1);
    room.rig.App(0).GetLog().StartCapture();
    for (const float inflated : {AI::MobHealthLogic::MaxDamage, 10 * reach}) {
        room.On(1, [&] {
            seen->_networkView->Send(AI::MobHealthLogic::DamageCall, Net::RpcTarget::All, inflated, 5,
                                     Engine::Vector3(0), source);
        });
        room.rig.Settle();
    }
    EXPECT_FLOAT_EQ(health->healthCurrent, full) << "no boss round ends in one call";
    EXPECT_FALSE(crow->IsDead());
    int lines = 0;
    for (const auto& line : room.rig.App(0).GetLog().Captured())
        if (line.text.find("is more than its source deals") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1) << "said once";
    room.On(1, [&] {
        seen->_networkView->Send(AI::MobHealthLogic::DamageCall, Net::RpcTarget::All, 2.0f, 5,
                                 Engine::Vector3(0), source);
    });
    room.rig.Settle();
    EXPECT_FLOAT_EQ(health->healthCurrent, full - 2) << "an honest hit lands";
}

}  // namespace Quornix::Testing
