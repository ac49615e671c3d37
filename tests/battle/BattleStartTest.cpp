#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "battle/LevelController.h"
#include "battle/LevelModeControllerAbstract.h"
#include "battle/PlayerSpawner.h"
#include "battle/RespawnSystem.h"
#include "foundation/scenes/LevelLoader.h"
#include "heroes/PlayerInstantData.h"
#include "platform/engine/core/AppServices.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Resources.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/navigation/MapLoader.h"
#include "platform/net/NetworkView.h"
#include "tests/battle/MatchmakingRig.h"

namespace Quornix::Testing {

using namespace Battle;

namespace {

constexpr const char* HeroTemplate = "Test/Hero";
constexpr std::int32_t LevelViewId = 1;
constexpr std::int32_t ModeViewId = 2;
constexpr std::int32_t RespawnViewId = 3;
constexpr double Frame = 1.0 / 60.0;

// A mode that does the least each step asks: the master shares the players out into the two teams and
// is prepared at once; every client is ready at once unless the test holds it back; at the start each
// client creates its hero.
class StandInMode : public LevelModeControllerAbstract {
public:
    int prepares = 0;
    int readySteps = 0;
    int starts = 0;
    bool holdReady = false;
    bool noPrepareAnswer = false;
    std::vector<int> killsCounted;

    void StartPrepareState() override {
        ++prepares;
        if (!Net::Network::Client().IsMasterClient()) return;
        int place = 0;
        for (const auto& player : Net::Network::Client().PlayerList())
            AddPlayerToTeam(player->actorNumber, place++ % 2 + 1);
        if (!noPrepareAnswer) OnEndPrepareStage.Invoke();
    }
    void StartReadyStage() override {
        ++readySteps;
        if (!holdReady) ReadyForGame();
    }
    void StartInternal() override {
        ++starts;
        OnStartGame.Invoke();
        PlayerSpawner::Instance()->CreatePlayer(7, 3, 5, 2);
    }
    void KillDeathCounter(std::int16_t killer, std::int16_t target) override {
        killsCounted.push_back(killer * 1000 + target);
    }
};

// The battle scene as the tests build it: the root, the stand-in mode, the spawner and the escort
// respawn points, three per team at x = 1, 2, 3 (team 1) and -1, -2, -3 (team 2).
void BuildBattleScene(Engine::Scene&) {
    auto* level = Engine::GameObject::Create("Level");
    level->AddComponent<Net::NetworkView>()->SetViewId(LevelViewId);
    level->AddComponent<LevelController>();
    auto* mode = Engine::GameObject::Create("Mode");
    mode->AddComponent<Net::NetworkView>()->SetViewId(ModeViewId);
    mode->AddComponent<StandInMode>();
    auto* spawner = Engine::GameObject::Create("Spawner")->AddComponent<PlayerSpawner>();
    spawner->playerTemplate = HeroTemplate;
    for (int team = 1; team <= 2; ++team)
        for (int i = 0; i < 3; ++i) {
            auto* point = Engine::GameObject::Create("Point" + std::to_string(team) + std::to_string(i));
            point->transform()->SetPosition({(team == 1 ? 1.0f : -1.0f) * static_cast<float>(i + 1), 0, 0});
            auto* map = point->AddComponent<Engine::MapPoint>();
            map->team = team;
            map->index = i;
        }
    auto* respawns = Engine::GameObject::Create("Respawns");
    respawns->AddComponent<Net::NetworkView>()->SetViewId(RespawnViewId);
    respawns->AddComponent<EscortRespawnSystem>();
}

// Three veterans matched into one escort room on the map scenes above; client `slowClient`'s battle
// scene takes `slowFrames` frames to load.
class BattleStart : public ::testing::Test {
protected:
    MatchmakingRig rig{3};
    std::vector<int> menuLoads = std::vector<int>(3, 0);

    void Register(int slowClient = -1, int slowFrames = 1) {
        for (int i = 0; i < 3; ++i)
            rig.rig.On(i, [&] {
                auto& app = rig.rig.App(i);
                const int frames = i == slowClient ? slowFrames : 1;
                app.Scenes().Register(20, Testing::OilMap, BuildBattleScene, frames);
                app.Scenes().Register(21, Testing::GreenMap, BuildBattleScene, frames);
                app.Scenes().Register(Foundation::LevelLoader::kMainMenuScene, "MainMenu",
                                      [this, i](Engine::Scene&) { ++menuLoads[i]; });
                for (const char* name : {HeroTemplate, EscortRespawnSystem::BotTemplate})
                    app.GetResources().RegisterTemplate(
                        name, [](Engine::GameObject& go) { go.AddComponent<Net::NetworkView>(); });
                return 0;
            });
        for (int i = 0; i < 3; ++i) rig.players[i] = Veteran("P" + std::to_string(i));
    }
    // The three join in turn; client 0 creates the room and is its master. Returns the frames stepped
    // since client 0 joined.
    int Join() {
        rig.Request(0, GameModeType::Escort);
        EXPECT_TRUE(rig.Joined(0));
        int frames = 0;
        for (int i = 1; i < 3; ++i) {
            rig.Request(i, GameModeType::Escort);
            while (!(rig.Manager(i).InRoom() && rig.Client(i).InRoom()) && frames < 600) {
                rig.rig.Step();
                ++frames;
            }
        }
        return frames;
    }
    StandInMode* Mode(int i) {
        return rig.rig.On(i,
                          [] { return dynamic_cast<StandInMode*>(LevelModeControllerAbstract::Instance()); });
    }
    MultiplayerManager::HandshakeStage Stage(int i) { return rig.Manager(i).Stage(); }
    bool Started(int i) { return Stage(i) == MultiplayerManager::HandshakeStage::Started; }
    // The prefab's views on client i, by their instantiation data.
    std::vector<Net::NetworkView*> Views(int i, const std::string& prefab) {
        return rig.rig.On(i, [&] {
            std::vector<Net::NetworkView*> found;
            for (auto* view : Engine::GameObject::FindObjectsOfType<Net::NetworkView>())
                if (view->PrefabName() == prefab) found.push_back(view);
            return found;
        });
    }
    // Steps until `done`, at most `seconds` of frames; the frames stepped.
    template <class P>
    int StepUntil(P done, double seconds) {
        int frames = 0;
        while (!done() && frames < static_cast<int>(seconds / Frame)) {
            rig.rig.Step();
            ++frames;
        }
        return frames;
    }
    int CountLog(int i, const std::string& text) {
        int count = 0;
        for (const auto& line : rig.rig.App(i).GetLog().Captured())
            count += line.text.find(text) != std::string::npos;
        return count;
    }
};

TEST_F(BattleStart, ThreeClientsPrepareOnceCloseTheRoomAndStartWhenTheCountdownEndsAndAllAreReady) {
    Register();
    int frames = Join();
    const double joinTime = rig.rig.On(0, [&] { return static_cast<double>(rig.Manager(0).GetJoinTime()); });
    EXPECT_EQ(joinTime, 20.0);

    // Prepare goes out once, on the first frame with less than 4 s left, and closes the room.
    frames += StepUntil([&] { return Mode(0) && Mode(0)->prepares > 0; }, 30);
    const double prepareAt = frames * Frame;
    EXPECT_NEAR(prepareAt, 16.0, 0.2);
    EXPECT_FALSE(rig.Client(0).CurrentRoom()->IsVisible());
    EXPECT_FALSE(rig.Client(0).CurrentRoom()->IsOpen());

    // Everyone is ready long before the countdown's end; the start waits for it.
    frames += StepUntil([&] { return Started(0); }, 10);
    EXPECT_NEAR(frames * Frame, 20.0, 0.2);
    rig.rig.Step(60);
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(Mode(i), nullptr) << i;
        EXPECT_EQ(Mode(i)->prepares, 1) << i;
        EXPECT_EQ(Mode(i)->readySteps, 1) << i;
        EXPECT_EQ(Mode(i)->starts, 1) << i;
        EXPECT_TRUE(Started(i)) << i;
        EXPECT_EQ(rig.rig.On(i, [] { return Foundation::LevelLoader::Instance(); }), nullptr)
            << "the loader overlay is gone on " << i;
    }
    EXPECT_EQ(CountLog(0, "ReadyForGame send RPC"), 1);

    // Every hero appears on every client with the seven entries of a player, in its owner's team.
    std::map<std::int32_t, int> teams;
    for (int i = 0; i < 3; ++i) {
        const auto heroes = Views(i, HeroTemplate);
        ASSERT_EQ(heroes.size(), 3u) << i;
        for (Net::NetworkView* hero : heroes) {
            ASSERT_EQ(hero->InstantiationData().size(), Heroes::PlayerInstantData::PlayerLength);
            const auto data = Heroes::PlayerInstantData::Parse(hero->InstantiationData());
            ASSERT_TRUE(data);
            EXPECT_EQ(data->CharacterID, 7);
            EXPECT_EQ(data->CharacterLevel, 3);
            EXPECT_EQ(data->WeaponID, 5);
            EXPECT_EQ(data->WeaponLevel, 2);
            EXPECT_FALSE(data->IsBot());
            const Net::PlayerPtr owner = rig.Client(i).FindPlayer(hero->OwnerActorNumber());
            ASSERT_TRUE(owner);
            EXPECT_EQ(data->nickname, owner->nickName);
            EXPECT_EQ(data->PlayerID, owner->Get<std::int16_t>("ID"));
            EXPECT_EQ(static_cast<int>(data->team), owner->Get<std::int32_t>("Team"));
            teams[owner->actorNumber] = static_cast<int>(data->team);
            // One unit above the second point of its team: every client's own round robin starts there.
            const float x = rig.rig.On(i, [&] { return hero->transform()->Position().x; });
            EXPECT_FLOAT_EQ(x, data->team == Team::TeamOne ? 2.0f : -2.0f);
        }
    }
    EXPECT_EQ(teams.size(), 3u);
}

TEST_F(BattleStart, TheStartWaitsForTheLastReadyClientAfterTheCountdownAndCountsEachClientOnce) {
    Register();
    int frames = Join();
    frames += StepUntil([&] { return Mode(2) != nullptr; }, 30);
    rig.rig.On(2, [&] {
        Mode(2)->holdReady = true;
        return 0;
    });
    frames += StepUntil([&] { return Mode(2)->readySteps > 0; }, 30);
    // Client 1 reports ready twice, client 2 holds back: two distinct clients of three are not enough.
    rig.rig.On(1, [&] {
        Mode(1)->ReadyForGame();
        return 0;
    });
    ASSERT_FALSE(Started(0));
    frames += StepUntil([&] { return Started(0); }, 6);
    EXPECT_FALSE(Started(0)) << "the countdown has ended but client 2 is not ready";
    EXPECT_GT(frames * Frame, 20.5);
    EXPECT_EQ(rig.rig.On(0, [&] { return Mode(0)->ReadyPlayersCount(); }), 2);
    rig.rig.On(2, [&] {
        Mode(2)->ReadyForGame();
        return 0;
    });
    StepUntil([&] { return Started(0) && Started(1) && Started(2); }, 2);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Mode(i)->starts, 1) << i;
}

TEST_F(BattleStart, HandshakeCallsFromAClientThatIsNotTheMasterAreRefused) {
    Register();
    Join();
    rig.rig.Settle();
    for (const char* call : {"StartPrepareGameStateRPC", "OnReadyForStartRPC", "StartGameRPC"}) {
        rig.rig.On(1, [&] {
            return Net::Network::Client().Rpc(MultiplayerManager::ManagerViewId, call, Net::RpcTarget::All,
                                              {});
        });
        rig.rig.Settle();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Stage(i), MultiplayerManager::HandshakeStage::None) << call << " on " << i;
    }
    EXPECT_GE(CountLog(0, "ignored StartGameRPC from actor"), 1);
}

TEST_F(BattleStart, AClientWhoseSceneLoadsSlowlyRunsItsReadyStepOnlyAfterItsOwnPrepare) {
    // Client 2's battle scene takes 22 s to load: the handshake waits for it and the battle starts.
    Register(2, static_cast<int>(22 / Frame));
    Join();
    StepUntil([&] { return Mode(1) && Mode(1)->readySteps > 0; }, 30);
    EXPECT_EQ(Mode(2), nullptr) << "still loading";
    EXPECT_EQ(Stage(2), MultiplayerManager::HandshakeStage::Preparing);
    StepUntil([&] { return Started(0) && Started(1) && Started(2); }, 12);
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(Mode(i), nullptr);
        EXPECT_EQ(Mode(i)->prepares, 1) << i;
        EXPECT_EQ(Mode(i)->readySteps, 1) << i;
        EXPECT_EQ(Mode(i)->starts, 1) << i;
    }
}

TEST_F(BattleStart, AMasterThatLeavesDuringTheHandshakeDoesNotStopTheBattle) {
    Register();
    Join();
    // The master is prepared but never ready: it leaves before the start.
    StepUntil([&] { return Mode(0) && Mode(0)->prepares > 0; }, 30);
    rig.rig.On(0, [&] {
        Mode(0)->holdReady = true;
        return 0;
    });
    rig.rig.Step(2);
    rig.rig.On(0, [&] {
        rig.Manager(0).LeaveRoom();
        return 0;
    });
    const int frames = StepUntil([&] { return Started(1) && Started(2); }, 15);
    EXPECT_TRUE(Started(1));
    EXPECT_TRUE(Started(2));
    EXPECT_LT(frames * Frame, 6.0) << "the new master's countdown restarts short";
    rig.rig.Step(30);
    for (int i = 1; i < 3; ++i) {
        EXPECT_EQ(Mode(i)->starts, 1) << i;
        EXPECT_EQ(Views(i, HeroTemplate).size(), 2u) << "both remaining heroes on " << i;
    }
}

TEST_F(BattleStart, AMasterThatNeverHearsEveryoneReadyStartsAfterItsTimeOut) {
    Register();
    Join();
    StepUntil([&] { return Mode(2) != nullptr; }, 30);
    rig.rig.On(2, [&] {
        Mode(2)->holdReady = true;
        return 0;
    });
    StepUntil([&] { return Mode(2)->readySteps > 0; }, 30);
    // From the countdown's end the master waits its time-out, then starts without client 2.
    const int frames = StepUntil([&] { return Started(0); }, 30);
    EXPECT_TRUE(Started(0));
    EXPECT_GT(frames * Frame, MultiplayerManager::HANDSHAKE_TIMEOUT + 3.5);
    EXPECT_EQ(CountLog(0, "not every client reported ready"), 1);
}

TEST_F(BattleStart, EveryClientKeepsItsListButOnlyTheMasterCountsKillsAndTeams) {
    Register();
    Join();
    StepUntil([&] { return Started(0) && Started(1) && Started(2); }, 30);
    rig.rig.Step(10);
    for (int i = 0; i < 3; ++i) {
        rig.rig.On(i, [&] {
            StandInMode* mode = Mode(i);
            mode->OnSomebodyAwake(7, nullptr, Team::TeamOne);
            mode->OnSomebodyAwake(7, nullptr, Team::TeamOne);
            mode->OnSomebodyDead(3, 7);
            EXPECT_EQ(mode->GetPlayer(7).ID, 7) << "a respawned fighter keeps its second entry on " << i;
            mode->OnSomebodyDead(3, 7);
            mode->OnSomebodyDead(3, 8);
            EXPECT_TRUE(mode->GetPlayer(7).IsInvulnerable());
            EXPECT_EQ(mode->GetPlayer(7), Heroes::PlayerInBattle::Empty());
            return 0;
        });
        EXPECT_EQ(Mode(i)->killsCounted, i == 0 ? (std::vector<int>{3007, 3007, 3008}) : std::vector<int>{})
            << i;
    }
    // A team for an actor not in the room changes nothing.
    rig.rig.On(0, [] {
        LevelModeControllerAbstract::AddPlayerToTeam(99, 2);
        return 0;
    });
    rig.rig.Settle();
    for (const auto& player : rig.Client(1).PlayerList()) EXPECT_NE(player->actorNumber, 99);
}

TEST_F(BattleStart, ALostConnectionInTheRoomGoesBackToTheMenuOnce) {
    Register();
    Join();
    rig.rig.Settle();
    const int before = menuLoads[1];
    rig.rig.On(1, [&] {
        rig.Client(1).Disconnect();
        return 0;
    });
    rig.rig.Step(30);
    EXPECT_EQ(menuLoads[1], before + 1);
    EXPECT_FALSE(rig.Manager(1).InRoom());
    // The later report of the same disconnection, or a second one, loads nothing more.
    rig.rig.On(1, [&] {
        rig.Manager(1).LeaveRoom();
        return 0;
    });
    rig.rig.Step(30);
    EXPECT_EQ(menuLoads[1], before + 1);
}

TEST_F(BattleStart, InTheRoomConnectivityIsLostAfterMoreThanTwoSecondsWithoutAcknowledgements) {
    Register();
    Join();
    std::vector<std::pair<double, bool>> reports;
    double t = 0;
    auto connection = rig.rig.On(0, [&] {
        return rig.Manager(0).OnCheckForPing.Connect([&](bool ok) { reports.push_back({t, ok}); });
    });
    for (int f = 0; f < 120; ++f, t += Frame) rig.rig.Step();
    ASSERT_FALSE(reports.empty());
    for (const auto& [at, ok] : reports) EXPECT_TRUE(ok) << at;
    reports.clear();
    rig.rig.hub->SetStalled(true);
    const double stalledAt = t;
    for (int f = 0; f < 300; ++f, t += Frame) rig.rig.Step();
    rig.rig.hub->SetStalled(false);
    ASSERT_GE(reports.size(), 4u);
    // Reports come once a second; none false within two seconds of the last acknowledgement.
    for (const auto& [at, ok] : reports)
        if (at - stalledAt < 2.0) {
            EXPECT_TRUE(ok) << at;
        }
    EXPECT_FALSE(reports.back().second);
}

TEST(Connectivity, OutsideARoomTheCheckAnswersFromTheLastLookupWithoutWaitingForIt) {
    Engine::Application app;
    Engine::Application::Scope scope(app);
    Engine::AppServices::Current().SetHostLookupOverride(Engine::HostLookup::Failed);
    // The first check starts the lookup and answers at once from what is known: nothing failed yet.
    EXPECT_TRUE(MultiplayerManager::IsInternetConnectionAvailable());
    for (int f = 0; f < 200 && Engine::AppServices::Current().LookupsUnderWay() > 0; ++f) app.Step(Frame);
    app.Step(Frame);
    EXPECT_FALSE(MultiplayerManager::IsInternetConnectionAvailable());
    app.Step(Frame);
    Engine::AppServices::Current().SetHostLookupOverride(Engine::HostLookup::Resolved);
    EXPECT_FALSE(MultiplayerManager::IsInternetConnectionAvailable())
        << "the last answer, while a new one comes";
    for (int f = 0; f < 200 && Engine::AppServices::Current().LookupsUnderWay() > 0; ++f) app.Step(Frame);
    app.Step(Frame);
    EXPECT_TRUE(MultiplayerManager::IsInternetConnectionAvailable());
}

}  // namespace
}  // namespace Quornix::Testing
