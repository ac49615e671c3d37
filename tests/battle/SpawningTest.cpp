/*
 * Checks where and when heroes and bots come back during a battle. Most tests build the same small
 * map on each client of a simulated room, call the respawn system on one client and look at the
 * result on the others after the network has settled. The respawn system keeps a running index for
 * each team, which both the point queries and the bot spawns move on. Planned bots are respawned
 * by the master client alone, so the tests also follow what happens when the master leaves. The
 * last test covers the choice of a hero slot for a player who gets one by force.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "battle/LevelModeControllerAbstract.h"
#include "battle/PlayerSpawner.h"
#include "battle/RespawnSystem.h"
#include "heroes/PlayerInstantData.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Resources.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/navigation/MapLoader.h"
#include "platform/net/NetworkView.h"
#include "tests/fixtures/room/RoomRig.h"

namespace Quornix::Testing {

using namespace Battle;

namespace {

namespace N = VantrelLab::Nivorn;
// The length of one simulated step in seconds; BotRespawn::Seconds uses it to turn a time into
// steps.
constexpr double Frame = 1.0 / 60.0;

// The map's spawn points: team 1 at x = 1..3, team 2's first set at x = -1..-3, its replaced set at
// z = 10..12; each with its scene view.
void MakePoints() {
    // The nine points take the ids 100 to 108, clear of the ids 2 and 3 given to the mode and the
    // respawn system. Clients run the same loop in the same order, so a point has the same id on
    // each of them.
    std::int32_t viewId = 100;
    auto add = [&viewId](int team, const char* group, int i, Engine::Vector3 at) {
        auto* go = Engine::GameObject::Create("P" + std::to_string(team) + group + std::to_string(i));
        go->AddComponent<Net::NetworkView>()->SetViewId(viewId++);
        go->transform()->SetPosition(at);
        auto* point = go->AddComponent<Engine::MapPoint>();
        point->team = team;
        point->group = group;
        point->index = i;
    };
    for (int i = 0; i < 3; ++i) {
        // With n = 1, 2, 3 the indices 0, 1, 2 lie at x = 1, 2, 3, at x = -1, -2, -3 and at z =
        // 10, 11, 12. A single coordinate is thus enough to tell in a check which point was given.
        const float n = static_cast<float>(i + 1);
        add(1, "start", i, {n, 0, 0});
        add(2, "start", i, {-n, 0, 0});
        add(2, "replaced", i, {0, 0, 9 + n});
    }
}

// Call this after MakePoints, as the tests do, so that the points are already in the scene. The id
// 3 is the same on each client, which lets a call from one respawn system reach its counterpart.
EscortRespawnSystem* MakeRespawns() {
    auto* go = Engine::GameObject::Create("Respawns");
    go->AddComponent<Net::NetworkView>()->SetViewId(3);
    return go->AddComponent<EscortRespawnSystem>();
}

// A missing point reads as -99, which no point of the map uses, so a check fails with a clear
// number instead of crashing on null.
float X(RespawnPoint* point) {
    return point ? point->Position().x : -99.0f;
}
float Z(RespawnPoint* point) {
    return point ? point->Position().z : -99.0f;
}

TEST(EscortRespawnPoints, EachTeamGoesRoundItsPointsFromTheSecondAndTeamTwoSwitchesToItsReplacedSet) {
    RoomRig rig(2);
    ASSERT_TRUE(rig.Room(2));
    std::vector<EscortRespawnSystem*> systems;
    for (int i = 0; i < 2; ++i)
        systems.push_back(rig.On(i, [] {
            MakePoints();
            // EndRound is later reached through Instance(), so a mode has to exist on the client.
            auto* mode = Engine::GameObject::Create("Mode")->AddComponent<LevelModeControllerAbstract>();
            (void)mode;
            return MakeRespawns();
        }));
    rig.Settle();
    EscortRespawnSystem& respawns = *systems[0];
    std::vector<float> teamOne;
    // The index moves before the point is read: it starts at 0, the first call gives index 1 (x =
    // 2), and after index 2 it wraps to 0 (x = 1).
    for (int n = 0; n < 5; ++n) teamOne.push_back(rig.On(0, [&] { return X(respawns.GetRespawnPoint(1)); }));
    EXPECT_EQ(teamOne, (std::vector<float>{2, 3, 1, 2, 3}));
    // Team 2 still starts at its own second point after five calls for team 1, so the two indices
    // are separate.
    EXPECT_EQ(rig.On(0, [&] { return X(respawns.GetRespawnPoint(2)); }), -2);
    // Only 1 and 2 are teams here; a number on either side gives null.
    EXPECT_EQ(respawns.GetRespawnPoint(0), nullptr);
    EXPECT_EQ(respawns.GetRespawnPoint(3), nullptr);

    // Both clients send the replacement; each takes it, once or twice, the same way.
    for (int i = 0; i < 2; ++i)
        rig.On(i, [&] {
            systems[i]->ReplaceRespawnPoints();
            return 0;
        });
    rig.Settle();
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(systems[i]->PointsReplaced()) << i;
        for (auto& point : systems[i]->_respawnPointsTeamTwo) EXPECT_FALSE(point->MarkerShown()) << i;
        for (auto& point : systems[i]->_respawnPointsReplacedTeamTwo) EXPECT_TRUE(point->MarkerShown()) << i;
    }
    // Team 2's index carries over into the new set (index 1 moves to 2).
    EXPECT_EQ(rig.On(0, [&] { return Z(respawns.GetRespawnPoint(2)); }), 12);
    // From index 2 the next step wraps to 0, which is z = 10.
    EXPECT_EQ(rig.On(0, [&] { return Z(respawns.GetRespawnPoint(2)); }), 10);

    // Team 1 wins: the losers' current markers go, the winners' stay.
    rig.On(0, [] {
        LevelModeControllerAbstract::Instance()->EndRound(1);
        return 0;
    });
    for (auto& point : respawns._respawnPointsReplacedTeamTwo) EXPECT_FALSE(point->MarkerShown());
    for (auto& point : respawns._respawnPointsTeamOne) EXPECT_TRUE(point->MarkerShown());
}

// With one point the moving index can only wrap back to 0, and a random pick has nothing else to
// choose. The list is filled by hand, so neither a room nor map points are needed.
TEST(EscortRespawnPoints, ASetOfOnePointAlwaysGivesIt) {
    Engine::Application app;
    Engine::Application::Scope scope(app);
    auto* go = Engine::GameObject::Create("Only");
    go->transform()->SetPosition({5, 0, 0});
    auto* only = go->AddComponent<RespawnPoint>();
    auto* respawns = Engine::GameObject::Create("Respawns")->AddComponent<EscortRespawnSystem>();
    respawns->_respawnPointsTeamOne = {Engine::Ref<RespawnPoint>(only)};
    for (int n = 0; n < 3; ++n) EXPECT_EQ(respawns->GetRespawnPoint(1), only);
    EXPECT_EQ(respawns->GetRandomRespawnPoint(1), only);
}

// Three clients in a room, each with the map's points, a mode and the respawn system; the bot template.
class BotRespawn : public ::testing::Test {
protected:
    RoomRig rig{3};
    std::vector<EscortRespawnSystem*> systems;

    void SetUp() override {
        ASSERT_TRUE(rig.Room(3));
        for (int i = 0; i < 3; ++i)
            systems.push_back(rig.On(i, [&] {
                // The template has to be registered on each client, since a bot made by the master
                // must also be built from it on the others.
                rig.App(i).GetResources().RegisterTemplate(
                    EscortRespawnSystem::BotTemplate,
                    [](Engine::GameObject& go) { go.AddComponent<Net::NetworkView>(); });
                MakePoints();
                auto* mode = Engine::GameObject::Create("Mode");
                mode->AddComponent<Net::NetworkView>()->SetViewId(2);
                mode->AddComponent<LevelModeControllerAbstract>();
                return MakeRespawns();
            }));
        rig.Settle();
    }
    // Builds a plan entry whose delay is in seconds. The last argument of Construct is a commander
    // index, 3, so the data has the longer form used for bots.
    static BotRespawnRecord Bot(std::int16_t id, int team, std::int64_t delay) {
        BotRespawnRecord bot;
        bot.ID = id;
        bot.team = team;
        bot.respawnTime = delay;
        bot.data = Heroes::PlayerInstantData::Construct(static_cast<Team>(team), "Bot" + std::to_string(id),
                                                        id, 5, 7, 1, 2, 3);
        return bot;
    }
    // Finds bots by the template name they were made from, which leaves out the views of the map
    // points, the mode and the respawn system.
    std::vector<Net::NetworkView*> Bots(int i) {
        return rig.On(i, [] {
            std::vector<Net::NetworkView*> found;
            for (auto* view : Engine::GameObject::FindObjectsOfType<Net::NetworkView>())
                if (view->PrefabName() == EscortRespawnSystem::BotTemplate) found.push_back(view);
            return found;
        });
    }
    // The cast drops a fraction of a step, so a wait can end up to one frame early; the tests keep
    // their limits well away from the exact moment.
    void Seconds(double s) { rig.Step(static_cast<int>(s / Frame)); }
};

TEST_F(BotRespawn, ADelayedBotRespawnsOnTheMasterOnlyAfterItsDelayAndAppearsEverywhere) {
    // A client that is not the master plans a bot: it sends nothing, and nobody respawns it.
    rig.On(1, [&] {
        systems[1]->AddBotToPlan(Bot(40, 1, 1));
        return 0;
    });
    // Two seconds is twice the delay of bot 40, so its absence is not a matter of waiting too
    // briefly.
    Seconds(2);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Bots(i).empty()) << i;

    rig.On(0, [&] {
        systems[0]->AddBotToPlan(Bot(41, 2, 5));
        return 0;
    });
    Seconds(4.8);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Bots(i).empty()) << "not before 5 s, on " << i;
    // 4.8 + 0.5 = 5.3 s, just past the delay of 5.
    Seconds(0.5);
    for (int i = 0; i < 3; ++i) {
        const auto bots = Bots(i);
        ASSERT_EQ(bots.size(), 1u) << "one bot, made by the master, on " << i;
        // A room object belongs to the room and not to the player who made it, so the bots do not
        // depend on one client staying.
        EXPECT_TRUE(bots[0]->IsRoomObject());
        ASSERT_EQ(bots[0]->InstantiationData().size(), Heroes::PlayerInstantData::BotLength);
        const auto data = Heroes::PlayerInstantData::Parse(bots[0]->InstantiationData());
        ASSERT_TRUE(data);
        EXPECT_EQ(data->PlayerID, 41);
        EXPECT_EQ(data->botCommanderIndex, 3);
        // The second point of team 2, with its activation played everywhere.
        EXPECT_FLOAT_EQ(rig.On(i, [&] { return bots[0]->transform()->Position().x; }), -2.0f);
        EXPECT_EQ(systems[i]->_respawnPointsTeamTwo[1]->Activations(), 1) << i;
    }
    // The master's call also took client 1's planned bot off its plan, and client 1 made nothing of it.
    EXPECT_EQ(systems[1]->PlannedBots(), 0u);
    EXPECT_EQ(systems[0]->PlannedBots(), 0u);
}

// SpawnBot ignores the delay of 5 given here: the bots are there once the network has settled. The
// second half hands a planned bot from a leaving master to the next one.
TEST_F(BotRespawn, AtOnceBotsTakeTheirTeamsPointsInTurnAndANewMasterPlansTheWaitingBotsAgain) {
    for (std::int16_t id = 1; id <= 3; ++id)
        rig.On(0, [&] {
            systems[0]->SpawnBot(Bot(id, 1, 5));
            return 0;
        });
    rig.On(1, [&] {
        systems[1]->SpawnBot(Bot(9, 1, 5));
        return 0;
    });
    rig.Settle();
    std::vector<float> xs;
    for (Net::NetworkView* bot : Bots(2))
        xs.push_back(rig.On(2, [&] { return bot->transform()->Position().x; }));
    // The search gives the bots in no promised order. Sorted, 1, 2, 3 shows that each point was
    // used once; two bots on one point would repeat a number.
    std::sort(xs.begin(), xs.end());
    EXPECT_EQ(xs, (std::vector<float>{1, 2, 3})) << "three bots from the master, none from client 1";

    // The master plans a bot and leaves before its respawn: the new master plans the waiting bots again.
    rig.On(1, [&] {
        // The new master asks this function which bots are still waiting, so it does not need the
        // plan of the client that left.
        systems[1]->waitingBots = [] { return std::vector<BotRespawnRecord>{Bot(50, 2, 2)}; };
        return 0;
    });
    rig.On(0, [&] {
        systems[0]->AddBotToPlan(Bot(50, 2, 2));
        return 0;
    });
    rig.On(0, [&] {
        rig.Client(0).LeaveRoom();
        return 0;
    });
    rig.Settle();
    ASSERT_TRUE(rig.Client(1).IsMasterClient());
    rig.On(1, [&] {
        // The test makes this call itself once client 1 is known to be the master.
        systems[1]->OnBecameMaster();
        return 0;
    });
    Seconds(2.5);
    int fifty = 0;
    // Counted on client 2, which was never the master, so the bot must also have arrived over the
    // network. Exactly one means that the handover neither lost bot 50 nor made it twice.
    for (Net::NetworkView* bot : Bots(2))
        fifty += Heroes::PlayerInstantData::Parse(bot->InstantiationData())->PlayerID == 50;
    EXPECT_EQ(fifty, 1);
}

// Traced from start 1: slot 1 has no hero, slot 2 has none, slot 3 has one, so the answer is
// Electro. A start that has a hero is taken itself, as with 0 and 3.
TEST(ForcedHeroChoice, WalksOnFromARandomStartToTheNextSlotWithAHeroAndGivesNoneWhenNoSlotHasOne) {
    // A slot counts as having a hero when its CharacterId is set; without one the relation exists
    // but is skipped.
    auto slot = [](N::ClassCategory category, bool hero) {
        auto s = std::make_shared<N::Slots::SlotProfileRelation>();
        s->Category = category;
        if (hero) s->CharacterId = N::Guid::New();
        return s;
    };
    const std::vector<std::shared_ptr<N::Slots::SlotProfileRelation>> slots = {
        slot(N::ClassCategory::Firearm, true), slot(N::ClassCategory::Melee, false),
        slot(N::ClassCategory::Expolde, false), slot(N::ClassCategory::Electro, true)};
    struct Case {
        int start;
        N::ClassCategory expected;
    };
    for (const Case& c : {Case{0, N::ClassCategory::Firearm}, Case{1, N::ClassCategory::Electro},
                          Case{2, N::ClassCategory::Electro}, Case{3, N::ClassCategory::Electro}}) {
        EXPECT_EQ(PlayerSpawner::PickForcedSlot(slots, c.start), c.expected) << c.start;
    }
    // The last slot empty: the walk wraps to the first.
    const std::vector<std::shared_ptr<N::Slots::SlotProfileRelation>> wrap = {
        slot(N::ClassCategory::Melee, true), slot(N::ClassCategory::Expolde, false)};
    EXPECT_EQ(PlayerSpawner::PickForcedSlot(wrap, 1), N::ClassCategory::Melee);
    const std::vector<std::shared_ptr<N::Slots::SlotProfileRelation>> none = {
        slot(N::ClassCategory::Melee, false), slot(N::ClassCategory::Expolde, false)};
    // The walk has to stop after one round when no slot fits, or it would never end. An empty list
    // has no slot to start from and also gives nothing.
    EXPECT_EQ(PlayerSpawner::PickForcedSlot(none, 1), std::nullopt);
    EXPECT_EQ(PlayerSpawner::PickForcedSlot({}, 0), std::nullopt);
}

}  // namespace
}  // namespace Quornix::Testing
