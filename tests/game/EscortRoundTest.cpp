#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>

#include "app/game/BattleSceneSetup.h"
#include "app/game/EscortSceneSetup.h"
#include "app/game/SceneSetup.h"
#include "battle/HitPanelController.h"
#include "battle/InteractiveObjectRuler.h"
#include "battle/LevelController.h"
#include "battle/PlayerSpawner.h"
#include "battle/UIRootGame.h"
#include "battle/escort/EscortBattleController.h"
#include "battle/escort/EscortModeController.h"
#include "battle/escort/GameOverExplosion.h"
#include "battle/escort/KrabController.h"
#include "battle/escort/ShipOpenTrail.h"
#include "battle/escort/SplineManager.h"
#include "battle/escort/WoodGateControl.h"
#include "battle/net/MultiplayerManager.h"
#include "battle/results/EscortResultController.h"
#include "effects/visuals/LookAtCamera.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/rendering/Camera.h"
#include "platform/net/Network.h"
#include "platform/net/NetworkView.h"
#include "tests/fixtures/game/EscortRoom.h"
#include "tests/fixtures/room/RoomRig.h"

namespace Quornix::Testing {
namespace {

// Two players of different ratings land on one side each; the round plays on every client, the
// attacker walks the crab down the whole track, it jumps from the pad into the castle, and every client
// ends on the master's winner with the same statistics, loading the result (the master 1.5 s after the
// others) and coming back to the main menu.
TEST(EscortRound, TwoClientsPlayTheCrabToTheCastleAndAgreeOnTheWinnerAndTheStatistics) {
    EscortRoom room(2);
    ASSERT_TRUE(room.Start({900, 1000}));
    ASSERT_TRUE(room.IsMaster(0));
    const int t0 = room.Team(0), t1 = room.Team(1);
    EXPECT_NE(t0, t1) << "teams by rating: the second player goes to the side with the smaller sum";
    ASSERT_TRUE((t0 == 1 || t0 == 2) && (t1 == 1 || t1 == 2));
    const int attacker = t0 == 2 ? 0 : 1;
    room.SpawnHeroes();
    ASSERT_NE(room.LocalHero(0), nullptr);
    ASSERT_NE(room.LocalHero(1), nullptr);

    KrabController* masterCrab = room.Crab(0);
    KrabController* otherCrab = room.Crab(1);
    ASSERT_TRUE(masterCrab && otherCrab);
    const float track = room.SplineLength(Battle::SplineType::KrabInGameMove);
    ASSERT_GT(track, 0.0f);
    // One stream tick of walking, and the frames a write takes to arrive.
    const float tick = masterCrab->GameSpeed * 1.02f / track * static_cast<float>(1.0 / 15 + 3 * kFrame);

    std::vector<State> stagesSeen;
    float worstGap = 0;
    const auto keepAttackerOnCrab = [&](int i) -> std::optional<Engine::Vector3> {
        if (i == attacker) return NextTo(room.Crab(i));
        return Engine::Vector3(15, 0, 55);
    };
    for (int f = 0; f < 6000 && !room.Mode(0)->IsGameEnd(); ++f) {
        room.Play(1, keepAttackerOnCrab);
        if (masterCrab->IsEscortUI() && otherCrab->IsEscortUI() && !masterCrab->IsOnJumpPad())
            worstGap = std::max(
                worstGap, std::abs(masterCrab->GameSplineCurrentFactor - otherCrab->GameSplineCurrentFactor));
        const State s = room.Mode(1)->CurrentState();
        if (stagesSeen.empty() || stagesSeen.back() != s) stagesSeen.push_back(s);
    }
    ASSERT_TRUE(room.Mode(0)->IsGameEnd());
    EXPECT_LE(worstGap, tick) << "every client within a tick of the master's progress";
    EXPECT_EQ(room.Mode(0)->WinTeam(), 2);
    EXPECT_GT(room.Mode(0)->BattleTimer(), 0.0f);
    EXPECT_TRUE(room.Logged(0, "the crab is on the jump pad"));
    // The other client walked through the stages on its own copy.
    for (State s : {State::FirstStage, State::SecondStage, State::ThirdStage})
        EXPECT_NE(std::find(stagesSeen.begin(), stagesSeen.end(), s), stagesSeen.end())
            << static_cast<int>(s);
    EXPECT_NEAR(room.On(0, [] { return Engine::Time::TimeScale(); }), EscortModeController::FinalTimeScale,
                1e-6)
        << "the finale runs slowed";

    // The jump ends in the explosion and the master's call; the result follows.
    for (int f = 0; f < 1200 && !(room.Mode(0)->DecidedWinner() && room.Mode(1)->DecidedWinner()); ++f)
        room.Play(1, [](int) { return std::nullopt; });
    ASSERT_TRUE(room.Mode(0)->DecidedWinner() && room.Mode(1)->DecidedWinner());
    EXPECT_EQ(*room.Mode(0)->DecidedWinner(), 2);
    EXPECT_EQ(*room.Mode(1)->DecidedWinner(), 2);
    const auto& r0 = room.On(0, [] { return Battle::EscortBattleController::Current(); });
    const auto& r1 = room.On(1, [] { return Battle::EscortBattleController::Current(); });
    EXPECT_EQ(r0.EscortLastBattleWinTeam, 2);
    EXPECT_EQ(r1.EscortLastBattleWinTeam, 2);
    EXPECT_EQ(r0.EscortLastBattleMyTeam, t0);
    EXPECT_EQ(r1.EscortLastBattleMyTeam, t1);
    ASSERT_TRUE(r0.escortHeroes && r1.escortHeroes);
    EXPECT_EQ(*r0.escortHeroes, *r1.escortHeroes) << "the same statistics on every client";
    ASSERT_EQ(r0.escortHeroes->size(), 6u);
    int points = 0;
    for (const auto& hero : *r0.escortHeroes) points += hero.EscortPoints;
    EXPECT_GT(points, 100) << "the attacker earned a point for each second next to the crab";

    // The others load the result 8 s after the call, the master 1.5 s later.
    int otherAt = -1, masterAt = -1;
    for (int f = 0; f < 400 && masterAt < 0; ++f) {
        room.rig.Step();
        if (otherAt < 0 && room.SceneName(1) == Game::EscortSceneSetup::kResultScene) otherAt = f;
        if (masterAt < 0 && room.SceneName(0) == Game::EscortSceneSetup::kResultScene) masterAt = f;
    }
    ASSERT_GE(otherAt, 0);
    ASSERT_GE(masterAt, 0);
    // The call reaches the other client a frame later and its own finale may still run slowed a moment.
    EXPECT_GE((masterAt - otherAt) * kFrame, 1.0);
    EXPECT_LE((masterAt - otherAt) * kFrame, 1.5 + 2 * kFrame);
    EXPECT_GE(otherAt * kFrame, 8.0 - 2 * kFrame);
    room.rig.Step(80);
    // The result waits for the player's Continue: the first press reports the battle, the second leaves
    // through the data-version check.
    const auto pressContinue = [&](int i) {
        room.On(i, [] {
            if (auto* result = Engine::GameObject::FindObjectOfType<Battle::EscortResultController>())
                result->HideWindow();
        });
    };
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(room.SceneName(i), Game::EscortSceneSetup::kResultScene);
        pressContinue(i);
    }
    room.rig.Step(80);
    for (int i = 0; i < 2; ++i) {
        pressContinue(i);
        EXPECT_EQ(room.SceneName(i), Game::ResultSceneSetup::kVersionCheckScene);
    }
    // The trace tells the round as a player follows it.
    for (const char* line : {"stage FirstStage", "the crab has come 50 % of its way",
                             "the crab is on the jump pad", "the crab explodes", "team 2 won the battle"})
        EXPECT_TRUE(room.Logged(1, line)) << line;
    EXPECT_TRUE(room.Logged(attacker, "[Result] Victory"));
    EXPECT_TRUE(room.Logged(1 - attacker, "[Result] Defeat"));
}

// The round runs out of time: the defenders win. A client whose own copy of the clock reaches 0 while
// the master's word has not come never decides: the winner, the logo and the result are the master's.
// A call "EscortEndRoundResult" from anyone but the master is refused on every client.
TEST(EscortRound, TheTimerWinsForTheDefendersAndOnlyTheMasterDecidesTheRound) {
    EscortRoom room(2);
    ASSERT_TRUE(room.Start({1000, 1000}));
    ASSERT_TRUE(room.IsMaster(0));
    room.On(1, [&] {
        room.Mode(1)->NetworkView()->RPC("EscortEndRoundResult", Net::RpcTarget::All,
                                         {Net::Value(std::int32_t{2})});
    });
    room.rig.Settle();
    EXPECT_FALSE(room.Mode(0)->DecidedWinner());
    EXPECT_FALSE(room.Mode(1)->DecidedWinner());
    EXPECT_FALSE(room.Mode(0)->IsGameEnd());

    // Nobody escorts the crab; near the end the master falls silent and the other client's clock runs out.
    for (int f = 0; f < 4000 && room.Mode(0)->BattleTimer() > 3; ++f) room.rig.Step();
    ASSERT_LE(room.Mode(0)->BattleTimer(), 3.0f);
    for (int f = 0; f < 100; ++f) room.rig.App(1).Step(kFrame);
    EXPECT_EQ(room.Mode(1)->BattleTimer(), 0.0f);
    EXPECT_FALSE(room.Mode(1)->IsGameEnd()) << "a non-master's own clock never ends the round";
    EXPECT_FALSE(room.Mode(1)->DecidedWinner());
    for (const std::string& shown :
         room.On(1, [] { return Battle::UIRootGame::Instance()->ShownBattleWindows(); }))
        EXPECT_EQ(shown.find("EndGameLogo"), std::string::npos) << shown;

    for (int f = 0; f < 600 && !(room.Mode(0)->DecidedWinner() && room.Mode(1)->DecidedWinner()); ++f)
        room.rig.Step();
    ASSERT_TRUE(room.Mode(0)->DecidedWinner() && room.Mode(1)->DecidedWinner());
    EXPECT_EQ(*room.Mode(0)->DecidedWinner(), 1);
    EXPECT_EQ(*room.Mode(1)->DecidedWinner(), 1);
    EXPECT_EQ(room.On(1, [] { return Battle::EscortBattleController::Current().EscortLastBattleWinTeam; }),
              1);
    EXPECT_TRUE(room.Crab(0)->IsExploded()) << "the crab explodes where it stands before the call";
}

// The crab's moving rule on the master, with stand-ins in the roster around it: at least one attacker,
// and no fewer attackers than defenders; a hero exactly at the radius counts.
TEST(EscortRound, TheCrabWalksWhileItsAttackersHoldItAndStandsOtherwise) {
    EscortRoom room(1);
    ASSERT_TRUE(room.Start({1000}));
    KrabController* crab = room.Crab(0);
    ASSERT_TRUE(room.CrabAtStart());
    struct Case {
        int attackers, defenders;
        float distance;
        bool walks;
    };
    const Case cases[] = {{1, 0, 3, true},  {1, 2, 3, false},   {2, 2, 3, true},    {0, 1, 3, false},
                          {0, 0, 3, false}, {1, 0, 6.5f, true}, {1, 0, 6.6f, false}};
    EscortModeController* mode = room.Mode(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.attackers) + " against " + std::to_string(c.defenders) + " at " +
                     std::to_string(c.distance));
        std::vector<Engine::GameObject*> standIns;
        room.On(0, [&] {
            int id = 500;
            for (int n = 0; n < c.attackers + c.defenders; ++n) {
                Engine::GameObject* g = Engine::GameObject::Create("StandIn");
                g->transform()->SetPosition(crab->transform()->Position() +
                                            Engine::Vector3(c.distance, 0, 0));
                Heroes::PlayerInBattle entry;
                entry.ID = id++;
                entry.team = n < c.attackers ? Heroes::Team::TeamTwo : Heroes::Team::TeamOne;
                entry.transform = g->transform();
                mode->GetPlayers().push_back(entry);
                standIns.push_back(g);
            }
        });
        room.rig.Step(2);
        EXPECT_EQ(crab->SyncedMove(), c.walks);
        room.On(0, [&] {
            mode->GetPlayers().remove_if([](const Heroes::PlayerInBattle& p) { return p.ID >= 500; });
            for (auto* g : standIns) Engine::Object::Destroy(g);
        });
        room.rig.Step(2);
    }
    // A destroyed hero left in the roster is passed over: the attacker after it still counts.
    room.On(0, [&] {
        Heroes::PlayerInBattle gone;
        gone.ID = 600;
        gone.team = Heroes::Team::TeamOne;
        mode->GetPlayers().push_back(gone);
        Engine::GameObject* g = Engine::GameObject::Create("StandIn");
        g->transform()->SetPosition(crab->transform()->Position());
        Heroes::PlayerInBattle entry;
        entry.ID = 601;
        entry.team = Heroes::Team::TeamTwo;
        entry.transform = g->transform();
        mode->GetPlayers().push_back(entry);
    });
    room.rig.Step(2);
    EXPECT_TRUE(crab->SyncedMove());
}

// The statistics keep one entry per place of the room: a participant past them is refused with an
// error instead of overrunning the published arrays, which stay six entries long.
TEST(EscortRound, TheStatisticsCountNoMoreParticipantsThanTheRoomHasPlaces) {
    EscortRoom room(1);
    ASSERT_TRUE(room.Start({1000}));
    EscortModeController* mode = room.Mode(0);
    room.On(0, [&] {
        for (std::int16_t id = 101; id <= 108; ++id) mode->AddPlayerToStatitstics(nullptr, id);
    });
    EXPECT_EQ(mode->EscortData().size(), 6u);
    EXPECT_TRUE(room.Logged(0, "no statistics place is left for participant 107"));
    const auto* room0 = room.rig.Client(0).CurrentRoom();
    ASSERT_NE(room0, nullptr);
    const auto ep = room0->CustomProperties().at("EP").As<std::vector<Battle::EscortHeroData>>();
    ASSERT_TRUE(ep);
    EXPECT_EQ(ep->size(), 6u);
    // Kills, deaths and assists: the bigger dealer other than the killer gets the assist.
    room.On(0, [&] {
        mode->AssistCounter(101, 103, 30);
        mode->AssistCounter(102, 103, 50);
        mode->AssistCounter(104, 103, 10);
        mode->KillDeathCounter(104, 103);
        mode->KillDeathCounter(0, 101);
    });
    EXPECT_EQ(mode->EscortData().at(104).Kills, 1);
    EXPECT_EQ(mode->EscortData().at(102).Assists, 1);
    EXPECT_EQ(mode->EscortData().at(101).Assists, 0);
    EXPECT_EQ(mode->EscortData().at(103).Death, 1);
    EXPECT_EQ(mode->EscortData().at(101).Death, 1);
    EXPECT_EQ(mode->EscortData().at(101).Kills, 0);
}

// A crab found at 0.95 in one frame passes the gate, the replacement of the attackers' points and the
// catapult's switch-off in that frame and ends in the third stage; the track speed is up one per cent.
TEST(EscortRound, ACrabFarDownTheTrackPassesTheEarlierStagesInOneFrameAndEndsInTheThird) {
    EscortRoom room(1);
    ASSERT_TRUE(room.Start({1000}));
    KrabController* crab = room.Crab(0);
    ASSERT_TRUE(room.CrabAtStart());
    const float speed = crab->GameSpeed;
    room.On(0, [&] { crab->SetKrabMoveSync(0.95f, false); });
    room.rig.Step();
    EscortModeController* mode = room.Mode(0);
    EXPECT_EQ(mode->CurrentState(), State::ThirdStage);
    for (const char* stage : {"stage FirstStage", "stage SecondStage", "stage ThirdStage"})
        EXPECT_TRUE(room.Logged(0, stage)) << stage;
    EXPECT_TRUE(crab->IsGatesBroken());
    EXPECT_FLOAT_EQ(crab->GameSpeed, speed * 1.01f);
    EXPECT_TRUE(room.Logged(0, "the crab has come 90 % of its way"));
    // The map's gate opens 1.5 s after the claw's stroke began.
    auto* gate = room.On(
        0, [] { return Engine::GameObject::FindObjectOfType<Battle::Escort::WoodGateControl>(true); });
    ASSERT_NE(gate, nullptr);
    room.rig.Step(20);
    EXPECT_FALSE(gate->IsGateOpen);
    room.rig.Step(20);
    EXPECT_TRUE(gate->IsGateOpen);
    EXPECT_FALSE(mode->IsGameEnd());
}

// The hero's overhead panel, made from the game's template, turns to the battle's world camera while the
// round runs, and goes with the decision; a panel that comes after it no longer turns.
TEST(EscortRound, TheOverheadPanelTurnsToTheBattleCameraUntilTheRoundIsDecided) {
    EscortRoom room(2);
    ASSERT_TRUE(room.Start({1000, 1010}));
    room.SpawnHeroes();
    room.rig.Step(60);
    Engine::GameObject* hero = room.LocalHero(0);
    ASSERT_NE(hero, nullptr);
    const std::int32_t viewId = hero->GetComponent<Net::NetworkView>()->ViewId();
    auto* ui = room.On(0, [] { return Battle::UIRootGame::Instance(); });
    Battle::HudHelper* panel = ui->HitControl->GetHudPanelById(viewId);
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->GetComponent<Effects::LookAtCamera>(), nullptr);
    Engine::Camera* camera = room.On(0, [] { return Engine::Camera::Main(); });
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->gameObject(), ui->MapCameraTPS.Get()) << "the battle's world camera";
    Engine::Transform* facing = panel->transform();
    const auto angleToCamera = [&] {
        return Engine::Vec::Angle(facing->Forward(), camera->transform()->Position() - facing->Position());
    };
    EXPECT_TRUE(panel->gameObject()->ActiveSelf());
    EXPECT_NEAR(angleToCamera(), 0, 1.0f);
    room.On(0, [&] { facing->LookAt(2.0f * facing->Position() - camera->transform()->Position()); });
    ASSERT_GT(angleToCamera(), 170);
    room.rig.Step();
    EXPECT_NEAR(angleToCamera(), 0, 1.0f) << "it turns back to the camera";

    // The decision takes the hero's panel away. The other client's hero that comes in after it, before this
    // client's camera, has a panel that is shown but no longer turns (the world camera has handed the view
    // to the final shot).
    KrabController* crab = room.Crab(0);
    ASSERT_TRUE(room.CrabAtStart());
    room.On(0, [&] { crab->SetKrabMoveSync(1.0f, false); });
    room.rig.Settle();
    ASSERT_TRUE(room.Mode(0)->IsGameEnd() && room.Mode(1)->IsGameEnd());
    EXPECT_EQ(ui->HitControl->GetHudPanelById(viewId), nullptr) << "gone with the decision";
    Engine::Transform* mapCamera = ui->MapCameraTPS->transform();
    const Engine::Vector3 inView =
        room.On(0, [&] { return mapCamera->Position() + 8.0f * mapCamera->Forward(); });
    Engine::GameObject* late =
        room.On(1, [] { return Battle::PlayerSpawner::Instance()->CreatePlayer(7, 3, 5, 2); });
    ASSERT_NE(late, nullptr);
    const std::int32_t lateId = late->GetComponent<Net::NetworkView>()->ViewId();
    for (int f = 0; f < 10; ++f) {
        room.On(1, [&] { late->transform()->SetPosition(inView); });
        room.rig.Step();
    }
    Battle::HudHelper* latePanel = ui->HitControl->GetHudPanelById(lateId);
    ASSERT_NE(latePanel, nullptr);
    ASSERT_TRUE(latePanel->gameObject()->ActiveInHierarchy());
    facing = latePanel->transform();
    room.On(0, [&] { facing->LookAt(2.0f * facing->Position() - camera->transform()->Position()); });
    room.rig.Step(3);
    EXPECT_GT(angleToCamera(), 170) << "no panel turns after the decision";
}

// The same round over a link of 200 ms each way that loses one packet in ten: the other client's crab
// stays within the link's delay of the master's, and both end on the master's winner with the same
// statistics.
TEST(EscortRound, OverASlowLossyLinkEveryClientStillEndsOnTheMastersWinner) {
    EscortRoom room(2, SlowLossyRoom(11));
    ASSERT_TRUE(room.Start({900, 1000}));
    const int attacker = room.Team(0) == 2 ? 0 : 1;
    ASSERT_NE(room.Team(0), room.Team(1));
    room.SpawnHeroes();
    KrabController* masterCrab = room.Crab(0);
    KrabController* otherCrab = room.Crab(1);
    const float track = room.SplineLength(Battle::SplineType::KrabInGameMove);
    ASSERT_GT(track, 0.0f);
    // The crab's walk in 0.8 s: the link's delay both ways with a resent write, and a stream tick.
    const float bound = masterCrab->GameSpeed * 1.02f / track * 0.8f;
    float worstGap = 0;
    for (int f = 0; f < 7000 && !(room.Mode(0)->DecidedWinner() && room.Mode(1)->DecidedWinner()); ++f) {
        room.Play(1, [&](int i) -> std::optional<Engine::Vector3> {
            if (i == attacker) return NextTo(room.Crab(i));
            return Engine::Vector3(15, 0, 55);
        });
        if (masterCrab->IsEscortUI() && otherCrab->IsEscortUI() && !masterCrab->IsOnJumpPad())
            worstGap = std::max(
                worstGap, std::abs(masterCrab->GameSplineCurrentFactor - otherCrab->GameSplineCurrentFactor));
    }
    ASSERT_TRUE(room.Mode(0)->DecidedWinner() && room.Mode(1)->DecidedWinner());
    EXPECT_EQ(*room.Mode(0)->DecidedWinner(), 2);
    EXPECT_EQ(*room.Mode(1)->DecidedWinner(), 2);
    EXPECT_LE(worstGap, bound);
    const auto r0 = room.On(0, [] { return Battle::EscortBattleController::Current(); });
    const auto r1 = room.On(1, [] { return Battle::EscortBattleController::Current(); });
    ASSERT_TRUE(r0.escortHeroes && r1.escortHeroes);
    EXPECT_EQ(*r0.escortHeroes, *r1.escortHeroes);
}

// Six players share one room: by rating the sides come out three and three with close sums; with no
// ratings every place is a coin toss, yet no side takes a fourth player.
TEST(EscortRound, SixPlayersSplitIntoTwoSidesOfThree) {
    const std::vector<std::vector<int>> ratingSets{{600, 100, 500, 200, 400, 300}, {0, 0, 0, 0, 0, 0}};
    for (std::size_t set = 0; set < ratingSets.size(); ++set) {
        SCOPED_TRACE(set);
        EscortRoom room(6, 20 + set);
        ASSERT_TRUE(room.Start(ratingSets[set]));
        std::array<int, 2> sizes{0, 0}, sums{0, 0};
        for (int i = 0; i < 6; ++i) {
            const int team = room.Team(i);
            ASSERT_TRUE(team == 1 || team == 2) << i;
            ++sizes[static_cast<std::size_t>(team - 1)];
            sums[static_cast<std::size_t>(team - 1)] += ratingSets[set][static_cast<std::size_t>(i)];
        }
        EXPECT_EQ(sizes[0], 3);
        EXPECT_EQ(sizes[1], 3);
        EXPECT_LE(std::abs(sums[0] - sums[1]), 300);
    }
}

// The crab at the end of its track goes on the jump pad: the attackers win, the finale slows time, and
// the jump into the castle takes longer than its length at the base speed, as the speed dips half-way;
// the castle falls once the crab has exploded.
TEST(EscortRound, TheJumpPadWinsForTheAttackersAndTheJumpSlowsHalfWay) {
    EscortRoom room(1);
    ASSERT_TRUE(room.Start({1000}));
    KrabController* crab = room.Crab(0);
    ASSERT_TRUE(room.CrabAtStart());
    const float jump = room.SplineLength(Battle::SplineType::KrabFinalMove);
    ASSERT_GT(jump, 0.0f);
    const float jumpSpeed = crab->JumpSpeed;
    auto* ship = room.On(0, [] { return Engine::GameObject::FindObjectOfType<Battle::ShipOpenTrail>(); });
    ASSERT_NE(ship, nullptr);
    EXPECT_TRUE(ship->IsOpen()) << "the gangway opens about a second after the start";
    room.On(0, [&] { crab->SetKrabMoveSync(1.0f, false); });
    room.rig.Step();
    ASSERT_TRUE(crab->IsOnJumpPad());
    EscortModeController* mode = room.Mode(0);
    EXPECT_TRUE(mode->IsGameEnd());
    EXPECT_EQ(mode->WinTeam(), 2);
    EXPECT_NEAR(room.On(0, [] { return Engine::Time::TimeScale(); }), EscortModeController::FinalTimeScale,
                1e-6);
    double gameSeconds = 0;
    for (int f = 0; f < 2000 && !crab->IsExploded(); ++f) {
        gameSeconds += kFrame * room.On(0, [] { return Engine::Time::TimeScale(); });
        room.rig.Step();
    }
    ASSERT_TRUE(crab->IsExploded());
    EXPECT_GT(gameSeconds, jump / jumpSpeed);
    EXPECT_LT(gameSeconds, jump / (jumpSpeed * 0.7f) + 0.2);
    room.rig.Step(2);
    EXPECT_EQ(mode->DecidedWinner(), std::optional<int>(2));
    EXPECT_NEAR(room.On(0, [] { return Engine::Time::TimeScale(); }), 1.0, 1e-6);
    auto* castle =
        room.On(0, [] { return Engine::GameObject::FindObjectOfType<Battle::GameOverExplosion>(); });
    ASSERT_NE(castle, nullptr);
    EXPECT_TRUE(castle->IsStarted());
    ASSERT_TRUE(castle->castleObjectMover && castle->castleObjectShaker);
    const float top = room.On(0, [&] { return castle->castleObjectMover->transform()->Position().y; });
    // The map's props by the castle take the fall's blast and break.
    room.On(0, [&] {
        for (const char* name : {"CastleCrateLeft", "CastleCrateRight", "CastleCrateStack"}) {
            Engine::GameObject* prop = Engine::GameObject::Find(name);
            ASSERT_NE(prop, nullptr) << name;
            auto* ruler = prop->GetComponent<Battle::InteractiveObjectRuler>();
            ASSERT_NE(ruler, nullptr) << name;
            const Engine::GameObject* whole = ruler->firstState.Get();
            EXPECT_TRUE(ruler->TimedItemsStarted() || (whole && !whole->ActiveSelf())) << name << " breaks";
        }
    });
    room.rig.Step(60);
    room.On(0, [&] {
        EXPECT_LT(castle->castleObjectMover->transform()->Position().y, top - 0.5f) << "the castle sinks";
        EXPECT_TRUE(castle->castleObjectShaker->Enabled()) << "and shakes";
        EXPECT_LE(std::abs(castle->castleObjectShaker->transform()->LocalPosition().x), 0.15f + 1e-4f);
    });
}

}  // namespace
}  // namespace Quornix::Testing

namespace Quornix::Testing {
namespace {
// The master's random props, as each client holds them: template and place, in view order.
std::vector<std::pair<std::string, Engine::Vector3>> RandomProps(EscortRoom& room, int i) {
    return room.On(i, [] {
        std::vector<std::pair<std::int32_t, std::pair<std::string, Engine::Vector3>>> views;
        for (auto* view : Engine::GameObject::FindObjectsOfType<Net::NetworkView>())
            if (view->IsRoomObject() && view->PrefabName().rfind("Props/", 0) == 0)
                views.push_back({view->ViewId(), {view->PrefabName(), view->transform()->Position()}});
        std::sort(views.begin(), views.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<std::pair<std::string, Engine::Vector3>> props;
        for (auto& v : views) props.push_back(v.second);
        return props;
    });
}

// The master places the random props when it loads the map, before anybody else is in the room; the
// others, joining later, find them all the same.
TEST(EscortRound, ClientsThatJoinAfterTheMasterFindItsRandomProps) {
    EscortRoom room(3);
    ASSERT_TRUE(room.Start({900, 1000, 1100}));
    const auto master = RandomProps(room, 0);
    ASSERT_EQ(master.size(), 4u);
    for (int i = 1; i < 3; ++i) {
        const auto seen = RandomProps(room, i);
        ASSERT_EQ(seen.size(), master.size()) << i;
        for (std::size_t k = 0; k < master.size(); ++k) {
            EXPECT_EQ(seen[k].first, master[k].first) << i << " " << k;
            EXPECT_LT(glm::distance(seen[k].second, master[k].second), 1e-4f) << i << " " << k;
        }
    }
}

}  // namespace
}  // namespace Quornix::Testing
