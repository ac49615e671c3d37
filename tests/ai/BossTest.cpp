#include <gtest/gtest.h>

#include <cmath>

#include <glm/glm.hpp>
#include <vector>

#include "ai/mobs/BossBehaviourModel.h"
#include "ai/mobs/BossCommon.h"
#include "ai/mobs/NemesisMeleeAttack.h"
#include "ai/mobs/NemesisRocketAttack.h"
#include "ai/mobs/NemesisRunningAttack.h"
#include "ai/mobs/NemesisSpawner.h"
#include "platform/engine/rendering/Animator.h"
#include "tests/fixtures/game/ArenaRoom.h"

namespace Quornix::Testing {
namespace {

using AI::BossBehaviourModel;
using AI::BossCommon;
using AI::NemesisSpawner;

struct BossRoom : ArenaRoom {
    explicit BossRoom(int clients) : ArenaRoom(clients) { InitLayers(); }
    BossCommon* Boss(int i, std::size_t index = 0) {
        return On(i, [&] { return Nemesis(i)->_bosses.at(index).Get(); });
    }
    BossBehaviourModel* Brain(int i) {
        return On(i, [&] { return Boss(i)->_behaviour.Get(); });
    }
    bool Shown(int i, std::size_t index = 0) {
        return On(i, [&] { return Boss(i, index)->gameObject()->ActiveSelf(); });
    }
    // The master brings the next boss in and waits until it is set up everywhere and its brain runs.
    void Rise() {
        On(0, [&] { Nemesis(0)->RPC_InitNextBoss(); });
        Seconds(3.2);
        rig.Settle();
    }
    void Hit(int i, float damage) { Deal(i, *Boss(i), damage, -1, Source(i)); }
    // A stand-in player of the master's arena at `offset` from the boss.
    Engine::Transform* Player(int id, Engine::Vector3 offset) {
        return On(0, [&] {
            Engine::GameObject* player = Engine::GameObject::Create("Player" + std::to_string(id));
            player->SetTag("Player");
            player->transform()->SetPosition(Boss(0)->transform()->Position() + offset);
            Mode(0)->GetPlayersAndRescued()[id] = Engine::Ref<Engine::Transform>(player->transform());
            return player->transform();
        });
    }
    // Client i's hero hits every living creature but the boss once, hard.
    void KillCreatures(int i) {
        Heroes::PlayerLogicRoot* hero = LocalHero(i);
        if (!hero) return;
        const Heroes::HeroGlobalData source =
            On(i, [&] { return hero->GetComponent<Heroes::HeroGlobalDataComponent>()->Data(); });
        for (AI::MobCommon* mob : Mobs(i))
            if (!dynamic_cast<BossCommon*>(mob)) Deal(i, *mob, AI::MobHealthLogic::MaxDamage, 5, source);
    }
    AI::ZombieBirdRoundSpawnerController* Rounds(int i) {
        return static_cast<AI::ZombieBirdRoundSpawnerController*>(Spawner(i));
    }
    void ClearPlayers() {
        On(0, [&] {
            for (auto& [id, player] : Mode(0)->GetPlayersAndRescued())
                if (Engine::Transform* t = player.Get()) Engine::Object::DestroyImmediate(t->gameObject());
            Mode(0)->GetPlayersAndRescued().clear();
        });
    }
};

// The attacks the boss may offer: one left out cannot be offered, as if it were reloading.
struct Offer {
    BossCommon* boss;
    Engine::Ref<AI::NemesisMeleeAttack> melee;
    Engine::Ref<AI::NemesisRunningAttack> charge;
    Engine::Ref<AI::NemesisRocketAttack> rocket;
    explicit Offer(BossCommon* b)
        : boss(b),
          melee(b->_nemesisMeleeAttack),
          charge(b->_nemesisRunningAttack),
          rocket(b->_nemesisRocketAttack) {}
    void Only(bool withMelee, bool withCharge, bool withRocket) {
        boss->_nemesisMeleeAttack.Reset(withMelee ? melee.Get() : nullptr);
        boss->_nemesisRunningAttack.Reset(withCharge ? charge.Get() : nullptr);
        boss->_nemesisRocketAttack.Reset(withRocket ? rocket.Get() : nullptr);
    }
    void All() { Only(true, true, true); }
};

// The first boss rises out of the acid at scale 1: shown 2 s after "InitNextBoss", set up a frame
// later, its brain 1 s after that on the master only; a hit before the set-up is ignored. Its death
// reports the boss spawner done once and hides it 3 s later on every client.
TEST(Boss, RisesOnTimeTakesHitsOnlyOnceSetUpAndHidesThreeSecondsAfterDeath) {
    BossRoom room(2);
    ASSERT_TRUE(room.Start(kNoRounds));
    ASSERT_NE(room.Nemesis(0), nullptr);
    ASSERT_EQ(room.On(0, [&] { return room.Nemesis(0)->_bosses.size(); }), 3u);
    EXPECT_FALSE(room.Shown(0));
    EXPECT_FALSE(room.Shown(1));
    // The third boss fires volleys.
    for (std::size_t b = 0; b < 3; ++b)
        EXPECT_EQ(room.On(0,
                          [&] {
                              return dynamic_cast<AI::NemesisFourRocketAttack*>(
                                         room.Boss(0, b)->_nemesisRocketAttack.Get()) != nullptr;
                          }),
                  b == 2)
            << "boss " << b;
    int reported = 0;
    room.On(0, [&] { room.Nemesis(0)->InitAllMobDeathAction([&] { ++reported; }); });

    room.On(0, [&] { EXPECT_TRUE(room.Nemesis(0)->RPC_InitNextBoss()); });
    EXPECT_TRUE(room.On(0, [&] { return room.Nemesis(0)->_acidMain->ActiveSelf(); }));
    EXPECT_FLOAT_EQ(room.On(0, [&] { return room.Nemesis(0)->_acidBossVFX->transform()->LocalScale().x; }),
                    1);
    EXPECT_TRUE(room.On(0, [&] { return room.Nemesis(0)->IsActive(); })) << "a rising boss counts";
    int shownAt = -1, setUpAt = -1, brainAt = -1;
    bool hitBeforeSetUp = false;
    for (int f = 1; f <= 80; ++f) {
        room.rig.Step();
        BossCommon* boss = room.Boss(0);
        if (shownAt < 0 && room.Shown(0)) {
            shownAt = f;
            EXPECT_FALSE(boss->isInit);
            room.Hit(0, 50);
            hitBeforeSetUp = true;
        }
        if (setUpAt < 0 && boss->isInit) setUpAt = f;
        if (brainAt < 0 && room.Brain(0)->CurrentNode()) brainAt = f;
    }
    EXPECT_TRUE(hitBeforeSetUp);
    EXPECT_NEAR(shownAt * kArenaFrame, 2.0, 0.051);
    EXPECT_EQ(setUpAt, shownAt + 1);
    EXPECT_NEAR((brainAt - setUpAt) * kArenaFrame, 1.0, 0.051);
    room.rig.Settle();
    BossCommon* boss = room.Boss(0);
    EXPECT_FLOAT_EQ(boss->GetCurrentHp(), boss->_mobHealthLogic->healthMaximal)
        << "the early hit was ignored";
    EXPECT_EQ(room.Mode(0)->Score(), 0) << "no death, no score, from the early hit";
    EXPECT_GT(boss->GetCurrentHp(), 0);
    EXPECT_TRUE(room.Shown(1));
    EXPECT_TRUE(room.Boss(1)->isInit) << "every client knows its numbers";
    EXPECT_EQ(room.Brain(1)->CurrentNode(), nullptr) << "the brain runs on the master only";

    // Killed while it aims a rocket: the attack dies with it, and no rocket leaves the body.
    AI::NemesisRocketAttack* rocket = boss->_nemesisRocketAttack.Get();
    const int rockets = rocket->Launched();
    room.On(0, [&] {
        boss->StartRocketAttack(boss->transform()->Position() + Engine::Vector3(0, 0, 12), [] {});
    });
    room.Hit(1, AI::MobHealthLogic::MaxDamage);
    room.rig.Step();
    int hiddenAt[2] = {-1, -1};
    for (int f = 1; f <= 80; ++f) {
        room.rig.Step();
        for (int i = 0; i < 2; ++i)
            if (hiddenAt[i] < 0 && !room.Shown(i)) hiddenAt[i] = f;
    }
    EXPECT_TRUE(boss->IsDead());
    EXPECT_FALSE(rocket->_isAttacking);
    EXPECT_EQ(rocket->Launched(), rockets);
    EXPECT_EQ(reported, 1);
    for (int i = 0; i < 2; ++i) EXPECT_NEAR(hiddenAt[i] * kArenaFrame, 3.0, 0.11) << "client " << i;
    EXPECT_FALSE(room.On(0, [&] { return room.Nemesis(0)->IsActive(); }));
    EXPECT_FALSE(room.On(0, [&] { return room.Nemesis(0)->_acidMain->ActiveSelf(); }))
        << "the acid went 3 s after the set-up";

    // The next boss's acid is larger.
    room.On(0, [&] { room.Nemesis(0)->RPC_InitNextBoss(); });
    EXPECT_FLOAT_EQ(room.On(0, [&] { return room.Nemesis(0)->_acidBossVFX->transform()->LocalScale().x; }),
                    1.05f);
}

// The decisions, with the brain held and the draws forced, against stand-in players around the boss:
// the distance bands, the weighted thresholds, waiting when nothing fits, and the chain after a blow.
TEST(Boss, TheBrainWeighsTheReloadedAttacksByDistanceAndChainsAfterABlow) {
    BossRoom room(1);
    ASSERT_TRUE(room.Start(kNoRounds));
    room.Rise();
    BossCommon* boss = room.Boss(0);
    BossBehaviourModel* brain = room.Brain(0);
    ASSERT_TRUE(boss->isInit);
    Offer offer(boss);
    using Node = BossBehaviourModel::BehaviourNode;
    auto decide = [&](float r) {
        return room.On(0, [&] {
            brain->StopBehaviour();
            boss->ResetAllAttacks();
            brain->drawChoice = [r](float) { return r; };
            brain->TryChooseNextAction();
            const Node* node = brain->CurrentNode();
            brain->StopBehaviour();
            return node;
        });
    };

    struct Band {
        float distance;
        const Node* node;
    };
    for (const Band band : {Band{10, &brain->moveToMeleeNode}, Band{20, &brain->runningAttackNode},
                            Band{20.01f, &brain->rocketAttackNode}}) {
        room.ClearPlayers();
        room.Player(1, {band.distance, 0, 0});
        room.On(0, [&] { offer.All(); });
        EXPECT_EQ(decide(0), band.node) << "a player at " << band.distance;
    }

    // Players at 5, 15 and 25, all reloaded: thresholds 7, 9, 10.
    room.ClearPlayers();
    room.Player(1, {5, 0, 0});
    room.Player(2, {0, 0, 15});
    room.Player(3, {-25, 0, 0});
    struct Draw {
        float r;
        const Node* node;
    };
    for (const Draw d : {Draw{0, &brain->moveToMeleeNode}, Draw{6.99f, &brain->moveToMeleeNode},
                         Draw{8, &brain->runningAttackNode}, Draw{9.5f, &brain->rocketAttackNode},
                         Draw{10, &brain->rocketAttackNode}}) {
        room.On(0, [&] { offer.All(); });
        EXPECT_EQ(decide(d.r), d.node) << "r = " << d.r;
    }
    EXPECT_EQ(room.On(0, [&] { return brain->_currentWeights; }), (std::vector<float>{7, 9, 10}));

    // Only the charge reloaded, one player at 8: nothing fits, the boss waits 1 s.
    room.ClearPlayers();
    room.Player(1, {8, 0, 0});
    room.On(0, [&] { offer.Only(false, true, false); });
    EXPECT_EQ(decide(0), &brain->waitNode);
    EXPECT_FLOAT_EQ(room.On(0, [&] { return brain->waitNode.implementationAction->ImplementationTime; }),
                    BossBehaviourModel::WAIT_IMPLEMENTATION_TIME);

    // After a blow, v = 0.3 with the only player 4 units away: no charge, a new decision (melee again).
    auto chain = [&](float v) {
        return room.On(0, [&] {
            brain->StopBehaviour();
            brain->drawChain = [v] { return v; };
            brain->drawChoice = [](float) { return 0.0f; };
            brain->RandomActionAfterMelee();
            const Node* node = brain->CurrentNode();
            brain->StopBehaviour();
            return node;
        });
    };
    room.ClearPlayers();
    room.Player(1, {4, 0, 0});
    room.On(0, [&] { offer.All(); });
    EXPECT_EQ(chain(0.3f), &brain->moveToMeleeNode);
    // v = 0.3 with the only player beyond 5 and the charge reloaded: a charge.
    room.ClearPlayers();
    room.Player(2, {0, 0, -12});
    EXPECT_EQ(chain(0.3f), &brain->runningAttackNode);
    // v = 0.9: rockets at the farthest player, though the rockets are reloading.
    Engine::Transform* far = room.Mode(0)->GetOnlyPlayers().at(0);
    room.Player(1, {4, 0, 0});
    room.On(0, [&] {
        brain->StopBehaviour();
        boss->ResetAllAttacks();
        boss->StartRocketAttack(far->Position() + Engine::Vector3(10, 0, 0), [] {});
    });
    room.Seconds(2);
    ASSERT_FALSE(room.On(0, [&] { return boss->_nemesisRocketAttack->IsReloaded(); })) << "reloading";
    const int launched = room.On(0, [&] { return boss->_nemesisRocketAttack->Launched(); });
    EXPECT_EQ(chain(0.9f), &brain->rocketAttackNode);
    room.Seconds(2);
    EXPECT_EQ(room.On(0, [&] { return boss->_nemesisRocketAttack->Launched(); }), launched + 1);
    const Engine::Vector3 facing = room.On(0, [&] { return boss->transform()->Forward(); });
    const Engine::Vector3 toFar = glm::normalize(far->Position() - boss->transform()->Position());
    EXPECT_GT(glm::dot(facing, toFar), 0.99f) << "turned to the farthest player";
}

// A blow paced by its clip ends after its shock wave; one whose animation event never comes is given up
// after 15 s: the attack is stopped and the boss decides again.
TEST(Boss, AnAttackThatNeverEndsIsGivenUpAfterFifteenSeconds) {
    BossRoom room(1);
    ASSERT_TRUE(room.Start(kNoRounds));
    room.Rise();
    BossCommon* boss = room.Boss(0);
    BossBehaviourModel* brain = room.Brain(0);
    room.Player(1, {2, 0, 0});
    // With its clip's events the blow ends after its shock wave, and the boss goes on.
    const AI::ActionAbstract* paced = room.On(0, [&] {
        brain->StopBehaviour();
        boss->ResetAllAttacks();
        brain->StartMeleeAttack();
        return brain->meleeAttackNode.implementationAction.get();
    });
    room.Seconds(4.5);
    EXPECT_NE(room.On(0, [&] { return brain->CurrentNode()->implementationAction.get(); }), paced);
    EXPECT_FALSE(room.Logged(0, "given up"));

    const AI::ActionAbstract* blow = room.On(0, [&] {
        boss->ResetAllAttacks();
        boss->GetComponentInChildren<Engine::Animator>()->SetEnabled(false);
        brain->StopBehaviour();
        brain->StartMeleeAttack();
        return brain->meleeAttackNode.implementationAction.get();
    });
    room.Seconds(14.9);
    EXPECT_EQ(room.On(0, [&] { return brain->CurrentNode(); }), &brain->meleeAttackNode);
    EXPECT_TRUE(room.On(0, [&] { return boss->_nemesisMeleeAttack->_isAttacking; }));
    room.Seconds(0.2);
    EXPECT_TRUE(room.Logged(0, "given up"));
    EXPECT_FALSE(room.On(0, [&] { return boss->_nemesisMeleeAttack->_isAttacking; })) << "stopped";
    const BossBehaviourModel::BehaviourNode* node = room.On(0, [&] { return brain->CurrentNode(); });
    ASSERT_NE(node, nullptr);
    EXPECT_NE(node->implementationAction.get(), blow) << "a new decision";
}

// Three clients play the map's own boss round: its creatures and the first boss; the round waits for
// the boss after its creatures are gone, and ends once, on the master, when the boss dies.
TEST(Boss, ABossRoundOfTheArenaMapEndsWhenItsBossDies) {
    BossRoom room(3);
    ASSERT_TRUE(room.Start(kNoRounds));
    room.SpawnHeroes();
    std::vector<int> ends(3, 0);
    room.rig.Each(
        [&](int i) { room.Rounds(i)->RoundInit(2, [&ends, i] { ++ends[static_cast<std::size_t>(i)]; }); });
    EXPECT_GE(room.Spawner(0)->ActiveSpawners(), 2) << "the boss and the creatures that were drawn";
    room.Seconds(3.2);
    room.rig.Settle();
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(room.Shown(i)) << "client " << i;
    room.Seconds(3);
    const Engine::Vector3 at = room.On(0, [&] { return room.Boss(0)->transform()->Position(); });
    for (int i : {1, 2})
        EXPECT_LT(glm::length(room.On(i, [&] { return room.Boss(i)->transform()->Position(); }) - at), 0.6f)
            << "client " << i << " follows the master's boss";
    for (int f = 0; f < 1200 && room.Spawner(0)->ActiveSpawners() > 1; ++f) {
        if (f % 10 == 0) room.KillCreatures(1);
        room.rig.Step();
    }
    ASSERT_EQ(room.Spawner(0)->ActiveSpawners(), 1) << "only the boss is left";
    room.Seconds(2);
    EXPECT_EQ(ends[0], 0) << "the round waits for its boss";
    EXPECT_TRUE(room.On(0, [&] { return room.Nemesis(0)->IsActive(); }));
    room.Hit(2, AI::MobHealthLogic::MaxDamage);
    room.rig.Settle();
    EXPECT_EQ(ends, (std::vector<int>{1, 0, 0})) << "once, on the master";
    EXPECT_TRUE(room.Boss(2)->IsDead());
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(room.rig.App(i).GetLog().Contains(Engine::LogLevel::Error, "[Mob]"))
            << "client " << i << ": the boss's scene data is whole";
}

// A boss round with the list spent: an error, no boss on any client, and the round ends with its
// creatures; a stray "InitNextBoss" past the end raises nothing either.
TEST(Boss, ABossRoundPastTheListEndsWithoutABoss) {
    BossRoom room(2);
    ASSERT_TRUE(room.Start(kNoRounds));
    room.SpawnHeroes();
    room.rig.Each([&](int i) { room.Nemesis(i)->_currentIndex = 3; });
    std::vector<int> ends(2, 0);
    room.rig.Each([&](int i) {
        room.Rounds(i)->spawnDataRounds[2].mobs = {{{"crow", 1}, 5}, {{"duck", 0}, 10}};
        room.Rounds(i)->RoundInit(2, [&ends, i] { ++ends[static_cast<std::size_t>(i)]; });
    });
    EXPECT_EQ(room.Spawner(0)->ActiveSpawners(), 1) << "the crows only";
    EXPECT_TRUE(room.Logged(0, "no boss is left"));
    EXPECT_FALSE(room.On(0, [&] { return room.Nemesis(0)->IsActive(); }));
    for (int f = 0; f < 1200 && ends[0] == 0; ++f) {
        if (f % 10 == 0) room.KillCreatures(1);
        room.rig.Step();
    }
    EXPECT_EQ(ends[0], 1);
    room.On(1, [&] { room.Nemesis(1)->InitNextBoss(); });
    EXPECT_TRUE(room.Logged(1, "past the end"));
    room.Seconds(2.5);
    for (int i = 0; i < 2; ++i)
        for (std::size_t b = 0; b < 3; ++b)
            EXPECT_FALSE(room.Shown(i, b)) << "client " << i << ", boss " << b;
}

// The master leaves mid-fight of a boss round: the new master keeps the boss's health and its brain goes
// on; when the next master takes over a boss already at 0 health, it reports the boss done, which ends
// the round there once, and hides it.
TEST(Boss, ANewMasterTakesTheBossOverWithItsHealthAndReportsABossAtZero) {
    BossRoom room(3);
    ASSERT_TRUE(room.Start(kNoRounds));
    room.SpawnHeroes();
    std::vector<int> ends(3, 0);
    room.rig.Each([&](int i) {
        // The boss alone.
        room.Rounds(i)->spawnDataRounds[2].mobs.clear();
        room.Rounds(i)->RoundInit(2, [&ends, i] { ++ends[static_cast<std::size_t>(i)]; });
    });
    room.Seconds(3.2);
    room.rig.Settle();
    ASSERT_EQ(room.Spawner(0)->ActiveSpawners(), 1);
    room.Hit(1, 100);
    room.rig.Settle();
    const float health = room.Boss(0)->GetCurrentHp();
    EXPECT_LT(health, room.Boss(0)->_mobHealthLogic->healthMaximal);
    EXPECT_FLOAT_EQ(room.Boss(2)->GetCurrentHp(), health) << "streamed";

    room.On(0, [&] { room.rig.Client(0).LeaveRoom(); });
    room.rig.Settle();
    const int master = room.rig.Client(1).IsMasterClient() ? 1 : 2;
    ASSERT_TRUE(room.rig.Client(master).IsMasterClient());
    const int other = 3 - master;
    EXPECT_FLOAT_EQ(room.Boss(master)->GetCurrentHp(), health) << "the health is kept";
    EXPECT_TRUE(room.Boss(master)->isInit);
    room.Seconds(1.2);
    BossBehaviourModel* brain = room.Brain(master);
    bool attacked = false;
    for (int f = 0; f < 400 && !attacked; ++f) {
        room.rig.Step();
        const auto* node = room.On(master, [&] { return brain->CurrentNode(); });
        attacked = node == &brain->meleeAttackNode || node == &brain->runningAttackNode ||
                   node == &brain->rocketAttackNode || node == &brain->moveToMeleeNode;
    }
    EXPECT_TRUE(attacked) << "the brain runs on the new master";
    EXPECT_EQ(room.Brain(other)->CurrentNode(), nullptr);

    // At 0 health on both, without a death: the last client takes over and reports the boss done.
    for (int i : {master, other}) room.On(i, [&] { room.Boss(i)->_mobHealthLogic->healthCurrent = 0; });
    room.rig.Settle();
    room.On(master, [&] { room.rig.Client(master).LeaveRoom(); });
    room.rig.Settle();
    ASSERT_TRUE(room.rig.Client(other).IsMasterClient());
    room.rig.Settle();
    EXPECT_EQ(ends[static_cast<std::size_t>(other)], 1) << "the boss round is done";
    room.Seconds(3.2);
    EXPECT_EQ(ends[static_cast<std::size_t>(other)], 1) << "once";
    EXPECT_EQ(ends[0] + ends[static_cast<std::size_t>(master)], 0) << "never on the clients that left";
    EXPECT_FALSE(room.Shown(other)) << "hidden 3 s after the report";
    EXPECT_EQ(room.Brain(other)->CurrentNode(), nullptr) << "no brain for a boss at 0 health";
}

}  // namespace
}  // namespace Quornix::Testing
