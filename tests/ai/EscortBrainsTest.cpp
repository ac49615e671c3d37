/*
 * Plays bot brains against enemies and the crab on the escort map, stepping whole rooms frame by
 * frame. A setter is given a shared bot record, the hero's object and its mesh agent; the record's
 * role decides which brain component the hero carries. Each test then steps the room and watches
 * the brain's current node, its target or the distance covered. Work on a client's scene runs
 * inside room.rig.On for that client, and heroes are spawned before the setter is handed their
 * parts.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "ai/EscortBotBehaviourModelSetter.h"
#include "ai/EscortBrains.h"
#include "ai/HeroPilot.h"
#include "heroes/BattleRoster.h"
#include "heroes/PlayerLogicRoot.h"
#include "platform/engine/navigation/MapLoader.h"
#include "platform/engine/navigation/NavMesh.h"
#include "tests/fixtures/battle/HeroRig.h"

namespace Quornix::Testing {
namespace {

using AI::BehaviourModel;
using AI::BotBehaviourAttackModel;
using AI::BotBehaviourDefenderModel;
using AI::BotEscortBehaviourModel;
using AI::EscortBot;
using AI::EscortBotBehaviourModelSetter;
using Engine::Vector3;

// Ready from the first frame and never finished: once started is set, IsUsingNow stays true, so a
// test can still read the start many frames later. The duration is only reported, nothing here
// counts it down.
class ChargedUlta : public AI::BotUlta {
public:
    bool IsCanUsed() const override { return true; }
    bool IsUsingNow() const override { return started; }
    void StartUltaAnimation() override { started = true; }
    float GetDuration() const override { return 2; }
    bool started = false;
};

// The role goes in before the record reaches a setter, so SetData already finds it. Tests that
// keep the pointer change the role later through this same object. Team 2 and ID 20000 match the
// hero that BotHero spawns.
std::shared_ptr<EscortBot> Record(BehaviourModel role, int team = 2) {
    auto bot = std::make_shared<EscortBot>();
    bot->ID = 20000;
    bot->team = team;
    bot->commandorIndex = 0;
    bot->generalData.SetWeapon(5, 0);
    bot->SetBehaviour(role);
    return bot;
}

// The escort map on the battle scene of each client, with the crab where its track begins.
class EscortBrains : public ::testing::Test {
protected:
    explicit EscortBrains(int clients = 1) : room(clients) {}
    void SetUp() override {
        room.LoadGameData();
        // Each client gets its own copy of the map. The old ground has to go at once rather than
        // at the end of the frame, because Build runs in the same call.
        for (int i = 0; i < room.Count(); ++i)
            room.rig.On(i, [&] {
                // The map brings its own ground; the scene's wider one would carry mesh past the cliffs.
                if (auto* ground = Engine::GameObject::Find("Ground")) Engine::Object::DestroyImmediate(ground);
                std::ifstream in(Engine::Application::Require().Settings().assetsFolder / "maps" / "Escort_Oil.json");
                Engine::MapLoader::Build(nlohmann::json::parse(in));
            });
        room.rig.On(0, [&] {
            ASSERT_TRUE(Engine::NavMesh::HasData());
            krab.Reset(Engine::GameObject::Create("Krab"));
            krab->transform()->SetPosition({0, 0, -44});
        });
        for (int i = 0; i < room.Count(); ++i)
            room.rig.On(i, [&] {
                // The finder reads krab anew on each call instead of keeping a transform, so a
                // test that destroys the crab makes it return null from then on.
                BotEscortBehaviourModel::SetPayloadFinder(
                    [this]() -> Engine::Transform* { return krab ? krab->transform() : nullptr; });
            });
    }

    // A bot hero of team two on client i.
    Heroes::PlayerLogicRoot* BotHero(const Vector3& at, int i = 0) {
        const auto view = room.Spawn(i, at, PlayerData(Heroes::Team::TeamTwo, 20000, true));
        room.Step(2);
        return room.Find<Heroes::PlayerLogicRoot>(i, view);
    }
    Heroes::PlayerLogicRoot* Enemy(const Vector3& at) {
        const auto view = room.Spawn(0, at, Heroes::Team::TeamOne);
        room.Step(2);
        return room.Find<Heroes::PlayerLogicRoot>(0, view);
    }
    Engine::NavMeshAgent* AgentOf(Heroes::PlayerLogicRoot* hero) {
        return hero->GetComponent<Engine::NavMeshAgent>();
    }
    // A plain object listed in the roster as a fighter of that team.
    Engine::Transform* Listed(const Vector3& at, Heroes::Team team, std::int16_t id) {
        // Only a transform and a roster entry, with no hero logic or agent, so it stays exactly
        // where a case puts it.
        auto* target = Engine::GameObject::Create("Fighter")->transform();
        target->SetPosition(at);
        Heroes::BattleRoster::Current()->OnSomebodyAwake(id, target, team);
        return target;
    }

    HeroRoom room;
    Engine::Ref<Engine::GameObject> krab;
};

// The bot starts about 18 units from its enemy (2 across, 18 along) and has 600 frames to close
// in. Arrival is recognised by the node's debugName, so renaming that node in the brain breaks
// this test.
TEST_F(EscortBrains, AnAttackerWalksTheMapToTheClosestEnemyAndHoldsItInRange) {
    auto* bot = BotHero({0, 0, -58});
    auto* enemy = Enemy({2, 0, -40});
    ASSERT_TRUE(bot && enemy);
    EscortBotBehaviourModelSetter setter;
    room.rig.On(0, [&] { setter.SetData(Record(BehaviourModel::Attack), bot->gameObject(), AgentOf(bot)); });
    auto* brain = dynamic_cast<BotBehaviourAttackModel*>(setter.Brain());
    ASSERT_TRUE(brain);
    EXPECT_EQ(brain->CurrentTarget(), enemy->transform());
    const float start = Engine::Vec::Distance(bot->transform()->Position(), enemy->transform()->Position());
    bool held = false;
    // Starting from the first distance means a bot that never moves fails the range check below,
    // as long as it began out of range.
    float closest = start;
    for (int f = 0; f < 60 * 10 && !held; ++f) {
        room.Step(1);
        // brain was fetched before the loop, so it must not be read again once the setter no
        // longer has one.
        if (!enemy || !setter.Brain()) break;
        closest = std::min(closest, Engine::Vec::Distance(bot->transform()->Position(), enemy->transform()->Position()));
        held = brain->CurrentNode() && brain->CurrentNode()->debugName == "Destroy Target";
    }
    EXPECT_TRUE(held) << "never took a spot at its target";
    EXPECT_LT(closest, brain->AttackRange()) << "from " << start;
}

TEST_F(EscortBrains, WithAChargedUltaTheAttackerStartsItWhenItReachesItsTarget) {
    auto* bot = BotHero({0, 0, -50});
    auto* enemy = Enemy({0, 0, -47});
    ASSERT_TRUE(bot && enemy);
    // Declared ahead of the setter, which is handed its address, so the setter is destroyed first.
    ChargedUlta ulta;
    EscortBotBehaviourModelSetter setter;
    room.rig.On(0, [&] {
        setter.SetData(Record(BehaviourModel::Attack), bot->gameObject(), AgentOf(bot), &ulta);
    });
    auto* brain = setter.Brain();
    ASSERT_TRUE(brain);
    bool ulted = false;
    for (int f = 0; f < 60 * 3 && !ulted; ++f) {
        room.Step(1);
        ulted = brain->CurrentNode() && brain->CurrentNode()->debugName == "Ulta";
    }
    EXPECT_TRUE(ulted);
    // The loop stops as soon as the node is current; the twelve extra frames give that node time
    // to call StartUltaAnimation.
    room.Step(12);
    EXPECT_TRUE(ulta.started);
}

TEST_F(EscortBrains, TheClosestSearchTakesOnlyLiveReachableEnemiesUnderAHundredUnits) {
    auto* bot = BotHero({0, 0, -50});
    ASSERT_TRUE(bot);
    EscortBotBehaviourModelSetter setter;
    room.rig.On(0, [&] { setter.SetData(Record(BehaviourModel::Attack), bot->gameObject(), AgentOf(bot)); });
    auto* brain = setter.Brain();
    ASSERT_TRUE(brain);
    const Vector3 me = bot->transform()->Position();
    // The jump pad stands higher than a step: its top is mesh of its own, and a path there ends at its foot.
    const Vector3 onPad{0, 0.5f, 44};
    Engine::NavMeshPath toPad;
    // A true result only says that some path came out. The status shows that it stops short, which
    // is what the jump pad case relies on.
    ASSERT_TRUE(AgentOf(bot)->CalculatePath(onPad, toPad));
    ASSERT_EQ(toPad.status, Engine::NavMeshPathStatus::PathPartial);

    // found is the answer expected from the closest search alone; the answer for the radius search
    // is worked out from team and destroyed.
    struct Case {
        const char* what;
        Vector3 at;
        Heroes::Team team;
        bool destroyed;
        bool found;
    };
    // The limit is exclusive: 99 is found, 100 is not. The pad lies about 94 from the bot's spawn
    // point, inside the limit, so only the partial path can rule it out.
    const Case cases[] = {
        {"an enemy 99 away", me + Vector3{0, 0, 99}, Heroes::Team::TeamOne, false, true},
        {"an enemy 100 away", me + Vector3{0, 0, 100}, Heroes::Team::TeamOne, false, false},
        {"a friend close by", me + Vector3{0, 0, 3}, Heroes::Team::TeamTwo, false, false},
        {"an enemy on the jump pad", onPad, Heroes::Team::TeamOne, false, false},
        {"an enemy destroyed this frame", me + Vector3{0, 0, 4}, Heroes::Team::TeamOne, true, false},
    };
    std::int16_t id = 500;
    for (const auto& c : cases) {
        room.rig.On(0, [&] {
            auto* target = Listed({c.at.x, c.at.y, c.at.z}, c.team, ++id);
            if (c.destroyed) Engine::Object::Destroy(target->gameObject());
            EXPECT_EQ(brain->FindClosestTargetPlayer() == target, c.found) << c.what;
            // The radius search asks for neither a full path nor the 100 limit. With radius 150 it
            // must return the enemy at 100 and the one on the pad, which the closest search leaves
            // out, but still no friend and no destroyed object.
            EXPECT_EQ(brain->FindFirstTargetPlayerInRadius(150, true, std::nullopt) == target,
                      c.found || (!c.destroyed && c.team == Heroes::Team::TeamOne))
                << c.what;
            Engine::Object::Destroy(target->gameObject());
        });
        // Lets the destroyed target go before the next case lists its own, so each search has one
        // candidate.
        room.Step(1);
    }
}

TEST_F(EscortBrains, ADefenderPatrolsTheCrabOnTheMeshFightsNearItAndLeavesWhenItIsGone) {
    auto* bot = BotHero({0, 0, -48});
    ASSERT_TRUE(bot);
    EscortBotBehaviourModelSetter setter;
    room.rig.On(0, [&] { setter.SetData(Record(BehaviourModel::Defender), bot->gameObject(), AgentOf(bot)); });
    auto* brain = dynamic_cast<BotBehaviourDefenderModel*>(setter.Brain());
    ASSERT_TRUE(brain);
    // Next to the cliff, half the ring lies off the mesh; every spot still lands on it.
    room.rig.On(0, [&] {
        for (int i = 0; i < 100; ++i) {
            const Vector3 p = brain->PatrolPoint({-16, 0, 0});
            Engine::NavMeshHit hit;
            // The small 0.05 reach means the spot itself must lie on the mesh, not merely near it.
            // With the crab at x -16, the next check allows no spot more than 2 units towards the
            // cliff.
            ASSERT_TRUE(Engine::NavMesh::SamplePosition(p, hit, 0.05f)) << p.x << " " << p.z;
            EXPECT_GT(p.x, -18.0f);
        }
    });
    float farthest = 0;
    for (int f = 0; f < 60 * 8; ++f) {
        room.Step(1);
        // Nothing in the test moves the crab, so over 480 frames this measures how far the patrol
        // strays from it.
        farthest = std::max(farthest, Engine::Vec::Distance(bot->transform()->Position(), krab->transform()->Position()));
    }
    EXPECT_LT(farthest, 12.0f);
    EXPECT_FALSE(brain->CurrentTarget());

    auto* enemy = Enemy(krab->transform()->Position() + Vector3{3, 0, 0});
    ASSERT_TRUE(enemy);
    bool fought = false;
    for (int f = 0; f < 60 * 4 && !fought; ++f) {
        room.Step(1);
        fought = brain->CurrentTarget() == enemy->transform();
    }
    EXPECT_TRUE(fought);

    // The role is left alone here: the finder starts returning null, and the brain has to act on
    // that by itself.
    room.rig.On(0, [&] { Engine::Object::Destroy(krab.Get()); });
    room.Seconds(4);
    EXPECT_FALSE(setter.Brain()) << "a defender without its crab removes itself";
    EXPECT_FALSE(bot->GetComponent<BotBehaviourDefenderModel>());
}

// The helpers trade places: Enemy makes the team one hero that the pilot steers, and BotHero makes
// its opponent.
TEST_F(EscortBrains, APilotWalksItsOwnHeroToAnEnemyThroughTheJoystickAndTouchPad) {
    auto* enemy = BotHero({8, 0, -36});
    auto* mine = Enemy({0, 0, -52});
    ASSERT_TRUE(enemy && mine);
    AI::HeroPilot* pilot = room.rig.On(0, [&] {
        auto* p = mine->gameObject()->AddComponent<AI::HeroPilot>();
        p->SetUp(1, 5);
        return p;
    });
    ASSERT_TRUE(pilot->Brain());
    auto* input = room.scenes[0].input.Get();
    bool pushed = false, turned = false, held = false;
    float closest = 1e9f;
    for (int f = 0; f < 60 * 10 && !held; ++f) {
        room.Step(1);
        // Both flags latch, since the stick or pad may be idle again by the frame the loop ends.
        pushed = pushed || input->IsDrag();
        turned = turned || input->IsRotate();
        closest = std::min(closest, Engine::Vec::Distance(mine->transform()->Position(), enemy->transform()->Position()));
        held = pilot->Brain()->CurrentNode() && pilot->Brain()->CurrentNode()->debugName == "Destroy Target";
    }
    EXPECT_TRUE(pushed) << "the stick was never pushed";
    EXPECT_TRUE(turned) << "the pad was never dragged";
    EXPECT_TRUE(held);
    EXPECT_LT(closest, pilot->Brain()->AttackRange());
}

// Inherits SetUp unchanged: both clients get the map and the finder, while the crab is created on
// client 0 alone.
class EscortBrainsTwoClients : public EscortBrains {
protected:
    EscortBrainsTwoClients() : EscortBrains(2) {}
};

TEST_F(EscortBrainsTwoClients, RolesSwapBrainsOnTheMasterOnlyAndADeathStopsTheBrainFirst) {
    auto* bot = BotHero({0, 0, -50});
    ASSERT_TRUE(bot);
    const auto view = bot->GetComponent<Net::NetworkView>()->ViewId();
    room.Step(4);
    auto* remote = room.Find<Heroes::PlayerLogicRoot>(1, view);
    ASSERT_TRUE(remote);

    // One record per client, so a role set on one does not reach the other's setter.
    auto record = Record(BehaviourModel::Attack);
    auto remoteRecord = Record(BehaviourModel::Attack);
    EscortBotBehaviourModelSetter master, other;
    room.rig.On(0, [&] { master.SetData(record, bot->gameObject(), AgentOf(bot)); });
    room.rig.On(1, [&] { other.SetData(remoteRecord, remote->gameObject(), AgentOf(remote)); });
    EXPECT_TRUE(dynamic_cast<BotBehaviourAttackModel*>(master.Brain()));
    EXPECT_FALSE(other.Brain()) << "only the master thinks for bots";

    room.rig.On(0, [&] {
        // Kept before the role changes, because Brain() returns the new component afterwards.
        auto* attack = master.Brain();
        record->SetBehaviour(BehaviourModel::Defender);
        EXPECT_TRUE(attack->IsDestroying()) << "the old brain goes in the same call";
        EXPECT_TRUE(dynamic_cast<BotBehaviourDefenderModel*>(master.Brain()));
        record->SetBehaviour(BehaviourModel::None);
        EXPECT_FALSE(master.Brain());
    });
    room.rig.On(1, [&] { remoteRecord->SetBehaviour(BehaviourModel::Defender); });
    // The second client's setter still tracks the role although it builds no brain.
    EXPECT_EQ(other.CurrentBehaviour(), BehaviourModel::Defender);
    room.Step(2);
    EXPECT_FALSE(bot->GetComponent<AI::BotBehaviourModel>());

    room.rig.On(0, [&] {
        record->SetBehaviour(BehaviourModel::Attack);
        auto* brain = master.Brain();
        ASSERT_TRUE(brain);
        bool stoppedFirst = false;
        // The handler runs while Death is under way, so it catches a brain that would be stopped
        // only after the signal. The connection is held until the lambda ends.
        auto death = record->OnDeath.Connect([&] { stoppedFirst = brain->IsDestroying(); });
        master.Death();
        EXPECT_TRUE(stoppedFirst);
        EXPECT_FALSE(record->CanRespawn());
        record->SetBehaviour(BehaviourModel::Defender);
        EXPECT_FALSE(master.Brain()) << "a dead bot's setter no longer follows its role";
    });
}

}  // namespace
}  // namespace Quornix::Testing
