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
#include "battle/escort/EscortBattleController.h"
#include "tests/fixtures/game/WholeBattle.h"

namespace Quornix::Testing {
namespace {

// After the master's call: the others load the result 8 s later, the master 1.5 s after them; then
// every client comes back to the main menu.
void ExpectResultEverywhere(WholeBattle& battle) {
    EscortRoom& room = battle.room;
    const double frame = battle.Frame();
    const int n = room.rig.Count();
    std::vector<int> at(static_cast<std::size_t>(n), -1);
    for (int f = 0; f < 400 && at[0] < 0; ++f) {
        room.rig.Step(1, frame);
        for (int i = 0; i < n; ++i)
            if (at[static_cast<std::size_t>(i)] < 0 && room.SceneName(i) == Game::EscortSceneSetup::kResultScene)
                at[static_cast<std::size_t>(i)] = f;
    }
    ASSERT_GE(at[0], 0) << "the master loads the result";
    for (int i = 1; i < n; ++i) {
        ASSERT_GE(at[static_cast<std::size_t>(i)], 0) << "client " << i << " loads the result";
        const double later = (at[0] - at[static_cast<std::size_t>(i)]) * frame;
        EXPECT_GE(later, 1.0) << i;
        EXPECT_LE(later, 1.5 + 2 * frame) << i;
    }
    // The headless player presses Continue twice on the result and is back in the menu (a client without
    // one stays on the result).
    std::vector<bool> menu(static_cast<std::size_t>(n), false);
    for (int f = 0; f < static_cast<int>(60 / frame); ++f) {
        room.rig.Step(1, frame);
        for (int i = 0; i < n; ++i)
            if (room.SceneName(i) == "MainMenu") menu[static_cast<std::size_t>(i)] = true;
    }
    for (int i = 0; i < n; ++i)
        if (battle.players[static_cast<std::size_t>(i)]) {
            EXPECT_TRUE(menu[static_cast<std::size_t>(i)]) << "client " << i << " back in the menu";
        }
}

std::vector<Battle::EscortHeroData> Statistics(EscortRoom& room, int i) {
    const auto heroes = room.On(i, [] { return Battle::EscortBattleController::Current().escortHeroes; });
    return heroes ? *heroes : std::vector<Battle::EscortHeroData>{};
}

// What every whole battle shows, however it ends: every client within a tick of
// the master's progress, the same statistics with kills and deaths, the master's winner everywhere, the
// result on every client (the master's 1.5 s after the others') and the menu again. Gives the winner.
int ExpectAWholeBattle(WholeBattle& battle, bool crabPastTheGate, bool fought = true) {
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
    if (fought) {
        EXPECT_GT(kills, 0);
        EXPECT_GT(deaths, 0);
    }
    for (int i = 0; i < n; ++i) {
        if (i > 0) {
            EXPECT_EQ(stats, Statistics(room, i)) << "the same statistics on client " << i;
        }
        EXPECT_EQ(*room.Mode(i)->DecidedWinner(), seen.winner) << i;
        if (fought && battle.players[static_cast<std::size_t>(i)]) {
            EXPECT_GT(battle.CountLogged(i, "[Trace] Kill:"), 0) << i;
        }
        EXPECT_EQ(
            room.On(i, [] { return Battle::EscortBattleController::Current().EscortLastBattleWinTeam; }),
            seen.winner);
    }
    ExpectResultEverywhere(battle);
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

// The defenders' three players never take a hero, and the attackers' two, with nobody to hunt, stay where
// they came in; the attackers' bot keeps to the crab: one attacker and no defender about it, so the crab
// walks whenever the bot's patrol comes within its radius, reaches the jump pad a little before the time
// is out (with this seed) and jumps. Every client takes the attackers'
// win and loads the result, the master 1.5 s after the others.
TEST(EscortBattle, WithNoDefenderInTheFieldTheCrabReachesTheJumpPadAndTheAttackersWin) {
    WholeBattle battle(5, 3);
    battle.fields = [&](int i) { return battle.room.Team(i) == 2; };
    ASSERT_TRUE(battle.Start({1000, 1010, 1020, 1030, 1040}));
    int defenders = 0;
    for (int i = 0; i < 5; ++i) defenders += battle.room.Team(i) == 1 ? 1 : 0;
    ASSERT_EQ(defenders, 3) << "the defenders' places are all players', so no bot defends";
    EXPECT_EQ(ExpectAWholeBattle(battle, true, false), 2)
        << "the crab came " << battle.room.Crab(0)->GameSplineCurrentFactor * 100 << " % of its way";
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(battle.room.Logged(i, "the crab is on the jump pad")) << i;
        EXPECT_TRUE(battle.room.Logged(i, "[Escort] team 2 won the battle")) << i;
    }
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
