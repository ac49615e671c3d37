// Whole escort battles: headless players and bots fight from the start to the result scene, nobody
// steered by the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "app/game/EscortSceneSetup.h"
#include "app/game/HeadlessPlayer.h"
#include "battle/UIRootGame.h"
#include "battle/escort/EscortBattleController.h"
#include "battle/ui/BattleModeLink.h"
#include "battle/ui/HeroCardSlot.h"
#include "battle/ui/RespawnWindowController.h"
#include "foundation/settings/RuntimeValues.h"
#include "tests/fixtures/battle/WeaponWorld.h"
#include "tests/game/EscortRoom.h"

namespace Quornix::Testing {
namespace {

constexpr int HeroId = 0, HeroLevel = 1, WeaponId = 1005, WeaponLevel = 1;

// Every client in the room has a headless player; the hero choice holds one card whose hero the test's
// clients own (they have no profile with slots behind them).
struct WholeBattle {
    EscortRoom room;
    std::vector<std::unique_ptr<Game::HeadlessPlayer>> players;

    explicit WholeBattle(int clients, std::uint64_t seed = 7) : WholeBattle(clients, QuietRoom(seed)) {}
    // The room is found at the rig's frame; the battle is then played in frames of `battleFrame`.
    WholeBattle(int clients, const RoomRigOptions& options, double battleFrame = kFrame)
        : room(clients, options), frameLength(battleFrame) {
        // The game data the local backend serves, so the bots are made from the real catalogue; and the
        // seams the start scene would wire.
        room.beforeJoin = [](int) {
            LoadFixtureGameData();
            Game::SceneSetup::Compose();
            Foundation::RuntimeValues::Layers().Init();
        };
        room.slots = {{true, HeroLevel, VantrelLab::Nivorn::RarityLevel::Simple, WeaponLevel,
                       VantrelLab::Nivorn::RarityLevel::Simple}};
    }
    ~WholeBattle() {
        for (std::size_t i = 0; i < players.size(); ++i)
            room.On(static_cast<int>(i), [&] { players[i].reset(); });
    }

    bool Start(const std::vector<int>& ratings) {
        // Each joins once the one before is in the room, so the master's join time covers them all.
        for (int i = 0; i < room.rig.Count(); ++i) {
            if (!room.Join(i, ratings[static_cast<std::size_t>(i)])) return false;
            for (int f = 0; f < 400 && !room.rig.Client(i).InRoom(); ++f) room.rig.Step();
        }
        for (int f = 0; f < 1200 && !room.AllStarted(); ++f) room.rig.Step();
        if (!room.AllStarted()) return false;
        for (int i = 0; i < room.rig.Count(); ++i)
            room.On(i, [&] {
                Battle::BattleModeLink::Current().createPlayer = [](VantrelLab::Nivorn::ClassCategory) {
                    Battle::PlayerSpawner::Instance()->CreatePlayer(HeroId, HeroLevel, WeaponId, WeaponLevel);
                };
                auto* cards =
                    Battle::UIRootGame::Instance()->respawnWindowController->_heroSlotController.Get();
                cards->BuildCards({{VantrelLab::Nivorn::ClassCategory::Firearm, HeroId, WeaponId,
                                    VantrelLab::Nivorn::RarityLevel::Simple}});
                players.push_back(std::make_unique<Game::HeadlessPlayer>(room.rig.App(i)));
            });
        return true;
    }

    double Frame() const { return frameLength; }
    double frameLength = kFrame;

    bool Decided() {
        for (int i = 0; i < room.rig.Count(); ++i)
            if (!room.Mode(i)->DecidedWinner()) return false;
        return true;
    }

    // What a whole battle must show on every client, whichever side wins.
    struct Seen {
        std::vector<State> stages;
        float worstGap = 0;
        int winner = 0;
    };
    Seen PlayToTheEnd(int maxFrames = 6000) {
        Seen seen;
        KrabController* masterCrab = room.Crab(0);
        for (int f = 0; f < maxFrames && !Decided(); ++f) {
            room.rig.Step(1, frameLength);
            for (int i = 1; i < room.rig.Count(); ++i) {
                KrabController* crab = room.Crab(i);
                if (masterCrab->IsEscortUI() && crab->IsEscortUI() && !masterCrab->IsOnJumpPad())
                    seen.worstGap = std::max(seen.worstGap, std::abs(masterCrab->GameSplineCurrentFactor -
                                                                     crab->GameSplineCurrentFactor));
            }
            const State s = room.Mode(room.rig.Count() - 1)->CurrentState();
            if (seen.stages.empty() || seen.stages.back() != s) seen.stages.push_back(s);
        }
        if (Decided()) seen.winner = *room.Mode(0)->DecidedWinner();
        return seen;
    }

    // One tick of the master's stream and the frames its write takes to arrive, in track progress.
    float Tick(double frame) {
        Engine::Spline* track = room.On(0, [] {
            Engine::Spline* s = nullptr;
            Battle::SplineManager::Instance()->GetSpline(Battle::SplineType::KrabInGameMove, s);
            return s;
        });
        return room.Crab(0)->GameSpeed * 1.02f / track->Length() * static_cast<float>(1.0 / 15 + 3 * frame);
    }

    int CountLogged(int i, std::string_view text) {
        const auto lines = room.rig.App(i).GetLog().Captured();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const Engine::LogLine& line) {
            return line.text.find(text) != std::string::npos;
        }));
    }

    // After the master's call: the others load the result 8 s later, the master 1.5 s after them; then
    // every client comes back to the main menu.
    void ExpectResultEverywhere(double frame) {
        const int n = room.rig.Count();
        std::vector<int> at(static_cast<std::size_t>(n), -1);
        for (int f = 0; f < 400 && at[0] < 0; ++f) {
            room.rig.Step(1, frame);
            for (int i = 0; i < n; ++i)
                if (at[static_cast<std::size_t>(i)] < 0 &&
                    room.SceneName(i) == Game::EscortSceneSetup::kResultScene)
                    at[static_cast<std::size_t>(i)] = f;
        }
        ASSERT_GE(at[0], 0) << "the master loads the result";
        for (int i = 1; i < n; ++i) {
            ASSERT_GE(at[static_cast<std::size_t>(i)], 0) << "client " << i << " loads the result";
            const double later = (at[0] - at[static_cast<std::size_t>(i)]) * frame;
            EXPECT_GE(later, 1.0) << i;
            EXPECT_LE(later, 1.5 + 2 * frame) << i;
        }
        // The headless player presses Continue twice on the result and is back in the menu.
        std::vector<bool> menu(static_cast<std::size_t>(n), false);
        for (int f = 0; f < static_cast<int>(60 / frame); ++f) {
            room.rig.Step(1, frame);
            for (int i = 0; i < n; ++i)
                if (room.SceneName(i) == "MainMenu") menu[static_cast<std::size_t>(i)] = true;
        }
        for (int i = 0; i < n; ++i)
            EXPECT_TRUE(menu[static_cast<std::size_t>(i)]) << "client " << i << " back in the menu";
    }
};

std::vector<Battle::EscortHeroData> Statistics(EscortRoom& room, int i) {
    const auto heroes = room.On(i, [] { return Battle::EscortBattleController::Current().escortHeroes; });
    return heroes ? *heroes : std::vector<Battle::EscortHeroData>{};
}

// What every whole battle shows, however it ends: every client within a tick of
// the master's progress, the same statistics with kills and deaths, the master's winner everywhere, the
// result on every client (the master's 1.5 s after the others') and the menu again. Gives the winner.
int ExpectAWholeBattle(WholeBattle& battle, bool crabPastTheGate) {
    EscortRoom& room = battle.room;
    const int n = room.rig.Count();
    const double frame = battle.Frame();
    const float tick = battle.Tick(frame);
    const auto seen = battle.PlayToTheEnd();
    if (!battle.Decided()) {
        ADD_FAILURE() << "the battle is decided";
        return 0;
    }
    EXPECT_TRUE(seen.winner == 1 || seen.winner == 2);
    EXPECT_LE(seen.worstGap, tick) << "every client within a tick of the master's progress";
    if (crabPastTheGate) {
        EXPECT_NE(std::find(seen.stages.begin(), seen.stages.end(), State::FirstStage), seen.stages.end())
            << "the crab reaches the gate and breaks it";
    }

    const auto stats = Statistics(room, 0);
    EXPECT_EQ(stats.size(), 6u);
    const int kills =
        std::accumulate(stats.begin(), stats.end(), 0, [](int k, const auto& h) { return k + h.Kills; });
    const int deaths =
        std::accumulate(stats.begin(), stats.end(), 0, [](int d, const auto& h) { return d + h.Death; });
    EXPECT_GT(kills, 0);
    EXPECT_GT(deaths, 0);
    for (int i = 0; i < n; ++i) {
        if (i > 0) {
            EXPECT_EQ(stats, Statistics(room, i)) << "the same statistics on client " << i;
        }
        EXPECT_EQ(*room.Mode(i)->DecidedWinner(), seen.winner) << i;
        EXPECT_GT(battle.CountLogged(i, "[Trace] Kill:"), 0) << i;
        EXPECT_EQ(
            room.On(i, [] { return Battle::EscortBattleController::Current().EscortLastBattleWinTeam; }),
            seen.winner);
    }
    battle.ExpectResultEverywhere(frame);
    return seen.winner;
}

// Two players and four bots: the fight goes on until a side wins, with kills, deaths and comebacks.
TEST(EscortBattle, TwoPlayersAndFourBotsFightToTheEndAndEveryClientAgrees) {
    WholeBattle battle(2);
    ASSERT_TRUE(battle.Start({900, 1000}));
    ASSERT_TRUE(battle.room.IsMaster(0));
    ASSERT_NE(battle.room.Team(0), battle.room.Team(1));
    // The attackers' defender bot keeps to the crab, so it walks and breaks the gate.
    EXPECT_NE(ExpectAWholeBattle(battle, true), 0);
}

// Six players and no bot: by rating the sides come out three and three, and the battle is played out.
TEST(EscortBattle, SixPlayersSplitByRatingFightToTheEndAndEveryClientAgrees) {
    // Coarser frames keep six clients' three minutes short; the fixed steps stay 0.02 s.
    WholeBattle battle(6, QuietRoom(7), 0.1);
    ASSERT_TRUE(battle.Start({1000, 1150, 1050, 1125, 1025, 1100}));
    int sides[3] = {0, 0, 0};
    for (int i = 0; i < 6; ++i) ++sides[battle.room.Team(i) == 2 ? 2 : 1];
    EXPECT_EQ(sides[1], 3);
    EXPECT_EQ(sides[2], 3);
    // Every player hunts the nearest enemy, as the headless player does; nobody keeps to the crab.
    EXPECT_NE(ExpectAWholeBattle(battle, false), 0);
}

// The same battle over a link of 200 ms each way that loses one packet in ten: still one winner, one set
// of statistics and the result on every client.
TEST(EscortBattle, OverASlowLossyLinkTheWholeBattleStillEndsOnOneWinner) {
    WholeBattle battle(2, SlowLossyRoom(11));
    ASSERT_TRUE(battle.Start({900, 1000}));
    const auto seen = battle.PlayToTheEnd();
    ASSERT_TRUE(battle.Decided());
    EXPECT_TRUE(seen.winner == 1 || seen.winner == 2);
    EXPECT_EQ(*battle.room.Mode(1)->DecidedWinner(), seen.winner);
    const auto stats = Statistics(battle.room, 0);
    EXPECT_EQ(stats, Statistics(battle.room, 1));
    EXPECT_GT(
        std::accumulate(stats.begin(), stats.end(), 0, [](int k, const auto& h) { return k + h.Kills; }), 0);
    for (int i = 0; i < 2; ++i) {
        for (int f = 0; f < 400 && battle.room.SceneName(i) != Game::EscortSceneSetup::kResultScene; ++f)
            battle.room.rig.Step();
        EXPECT_EQ(battle.room.SceneName(i), Game::EscortSceneSetup::kResultScene) << i;
    }
}

}  // namespace
}  // namespace Quornix::Testing
