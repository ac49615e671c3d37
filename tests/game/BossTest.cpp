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

// The arena with its rounds held back: the tests bring the bosses themselves.
constexpr float kNoRounds = 100000;

struct BossRoom : ArenaRoom {
    explicit BossRoom(int clients) : ArenaRoom(clients) {
        for (int i = 0; i < clients; ++i) On(i, [] { Foundation::RuntimeValues::Layers().Init(); });
    }
    BossCommon* Boss(int i, std::size_t index = 0) {
        return On(i, [&] { return Nemesis(i)->_bosses.at(index).Get(); });
    }
    BossBehaviourModel* Brain(int i) {
        return On(i, [&] { return Boss(i)->_behaviour.Get(); });
    }
    bool Shown(int i, std::size_t index = 0) {
        return On(i, [&] { return Boss(i, index)->gameObject()->ActiveSelf(); });
    }
    void Seconds(double s) { rig.Step(static_cast<int>(std::lround(s / kArenaFrame))); }
    // The master brings the next boss in and waits until it is set up everywhere and its brain runs.
    void Rise() {
        On(0, [&] { Nemesis(0)->RPC_InitNextBoss(); });
        Seconds(3.2);
        rig.Settle();
    }
    Heroes::HeroGlobalData Source(int i) {
        const std::int32_t actor = rig.Client(i).LocalPlayer()->actorNumber;
        Heroes::HeroGlobalData source;
        source.SetData(static_cast<std::int16_t>(actor), Heroes::Team::TeamOne, actor, actor);
        return source;
    }
    void Hit(int i, float damage) {
        On(i, [&] { Boss(i)->Damage(damage, -1, Boss(i)->transform()->Position(), Source(i)); });
    }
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
    EXPECT_GT(boss->GetCurrentHp(), 0);
    EXPECT_TRUE(room.Shown(1));
    EXPECT_TRUE(room.Boss(1)->isInit) << "every client knows its numbers";
    EXPECT_EQ(room.Brain(1)->CurrentNode(), nullptr) << "the brain runs on the master only";

    room.Hit(1, AI::MobHealthLogic::MaxDamage);
    room.rig.Step();
    int hiddenAt[2] = {-1, -1};
    for (int f = 1; f <= 80; ++f) {
        room.rig.Step();
        for (int i = 0; i < 2; ++i)
            if (hiddenAt[i] < 0 && !room.Shown(i)) hiddenAt[i] = f;
    }
    EXPECT_TRUE(boss->IsDead());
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
    // v = 0.9: rockets at the farthest player.
    room.Player(1, {4, 0, 0});
    EXPECT_EQ(chain(0.9f), &brain->rocketAttackNode);
}

// A blow whose animation event never comes is given up after 15 s: the attack is stopped and the boss
// decides again.
TEST(Boss, AnAttackThatNeverEndsIsGivenUpAfterFifteenSeconds) {
    BossRoom room(1);
    ASSERT_TRUE(room.Start(kNoRounds));
    room.Rise();
    BossCommon* boss = room.Boss(0);
    BossBehaviourModel* brain = room.Brain(0);
    room.Player(1, {2, 0, 0});
    const AI::ActionAbstract* blow = room.On(0, [&] {
        boss->GetComponentInChildren<Engine::Animator>()->SetEnabled(false);
        brain->StopBehaviour();
        brain->StartMeleeAttack();
        return brain->meleeAttackNode.implementationAction.get();
    });
    room.Seconds(14.9);
    EXPECT_EQ(room.On(0, [&] { return brain->CurrentNode(); }), &brain->meleeAttackNode);
    room.Seconds(0.2);
    EXPECT_TRUE(room.Logged(0, "given up"));
    const BossBehaviourModel::BehaviourNode* node = room.On(0, [&] { return brain->CurrentNode(); });
    ASSERT_NE(node, nullptr);
    EXPECT_NE(node->implementationAction.get(), blow) << "a new decision";
}

}  // namespace
}  // namespace Quornix::Testing
