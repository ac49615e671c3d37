// Whole escort battles in which the master client leaves at a chosen moment: the client that becomes
// master goes on with the handshake, the statistics, the bots and the round's end.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "ai/EscortBotBehaviourModelSetter.h"
#include "app/game/EscortSceneSetup.h"
#include "battle/escort/EscortBattleController.h"
#include "battle/results/EscortStatisticPanelController.h"
#include "heroes/PlayerLogicRoot.h"
#include "tests/fixtures/game/WholeBattle.h"

namespace Quornix::Testing {
namespace {

enum class Moment { BeforeTheStart, AfterTheReadyStage, MidRound, WhileABotWaits, AfterACrabExploded };

struct Row {
    const char* name;
    Moment moment;
    std::vector<int> ratings;
    // 3 and 4 are post-beginners, whose rooms hold three players.
    int level = 9;
};

constexpr double kBattleFrame = 0.1;
// A bot's respawn wait, and a frame or two of the relay on top.
constexpr double kRespawnWindow = AI::EscortBot::RESPAWN_TIME + 1.0;

struct LiveBots {
    int count = 0;
    // The view ids of those with no brain at work.
    std::vector<int> withoutBrain;
};

// The bot heroes alive on client i, and which of them have no brain at work.
LiveBots BotsOn(EscortRoom& room, int i) {
    return room.On(i, [] {
        LiveBots bots;
        for (auto* root : Engine::GameObject::FindObjectsOfType<Heroes::PlayerLogicRoot>()) {
            if (!root->IsBotLogic() || root->IsDead()) continue;
            ++bots.count;
            const auto* setter = dynamic_cast<const AI::EscortBotBehaviourModelSetter*>(root->Brain());
            if (!setter || !setter->Brain())
                if (const auto* view = root->GetComponent<Net::NetworkView>())
                    bots.withoutBrain.push_back(view->ViewId());
        }
        return bots;
    });
}

int Commanders(EscortRoom& room, int i) {
    return room.On(i, [] {
        const AI::BotCommandorController* commanders = AI::BotCommandorController::Instance();
        return commanders ? static_cast<int>(commanders->GetCommandorTeamByNumber(1).size() +
                                             commanders->GetCommandorTeamByNumber(2).size())
                          : 0;
    });
}

// The counts the room publishes, as client i reads them, by participant.
std::map<std::int16_t, Battle::EscortHeroData> Published(EscortRoom& room, int i) {
    const auto read = room.On(i, [] { return Battle::EscortStatisticPanelController::ReadRoom(); });
    std::map<std::int16_t, Battle::EscortHeroData> counts;
    if (read.heroes)
        for (const auto& hero : *read.heroes)
            if (hero.PlayerID != 0) counts[hero.PlayerID] = hero;
    return counts;
}

class EscortMasterLeaves : public ::testing::TestWithParam<Row> {};

TEST_P(EscortMasterLeaves, TheRemainingClientsEndTheBattleWithEveryCountAndEveryBot) {
    const Row& row = GetParam();
    const int n = static_cast<int>(row.ratings.size());
    WholeBattle battle(n, QuietRoom(7), kBattleFrame);
    battle.room.join.level = row.level;
    EscortRoom& room = battle.room;
    std::vector<int> remaining(static_cast<std::size_t>(n - 1));
    std::iota(remaining.begin(), remaining.end(), 1);
    const auto started = [&] {
        return std::all_of(remaining.begin(), remaining.end(), [&](int i) {
            const EscortModeController* mode = room.Mode(i);
            return mode && mode->IsGameStart();
        });
    };
    const auto step = [&] { room.rig.Step(1, kBattleFrame); };

    // Play to the chosen moment.
    if (row.moment == Moment::BeforeTheStart || row.moment == Moment::AfterTheReadyStage) {
        ASSERT_TRUE(JoinAll(room.rig, Battle::GameModeType::Escort, row.ratings, kFrame, room.join));
        ASSERT_TRUE(room.IsMaster(0));
        if (row.moment == Moment::AfterTheReadyStage) {
            for (int f = 0; f < 1200 && !(room.Mode(0) && room.Mode(0)->CurrentState() == State::Ready); ++f)
                room.rig.Step();
            ASSERT_EQ(room.Mode(0)->CurrentState(), State::Ready);
            ASSERT_FALSE(room.Mode(0)->IsGameStart());
        } else {
            ASSERT_FALSE(room.Mode(0) && room.Mode(0)->CurrentState() != State::None)
                << "still counting down";
        }
    } else {
        ASSERT_TRUE(battle.Start(row.ratings));
        ASSERT_TRUE(room.IsMaster(0));
        if (row.moment == Moment::MidRound) {
            for (int f = 0; f < static_cast<int>(50 / kBattleFrame); ++f) step();
        } else if (row.moment == Moment::WhileABotWaits) {
            // The first bot death the master knows of, a second into its wait.
            const auto waiting = [&] {
                return room.On(0, [] { return AI::BotCommandorController::Instance()->WaitingBots(); });
            };
            for (int f = 0; f < static_cast<int>(150 / kBattleFrame) && waiting().empty(); ++f) step();
            ASSERT_FALSE(waiting().empty()) << "a bot died";
            for (int f = 0; f < static_cast<int>(1 / kBattleFrame); ++f) step();
        } else {
            // The master falls silent once it has decided; another client's crab explodes meanwhile, and
            // the master leaves before its end-of-round call went out.
            for (int f = 0; f < static_cast<int>(200 / kBattleFrame) && !room.Mode(0)->IsGameEnd(); ++f)
                step();
            ASSERT_TRUE(room.Mode(0)->IsGameEnd());
            // Its last stream reaches the others before it falls silent.
            for (int f = 0; f < 3; ++f) step();
            ASSERT_FALSE(room.Mode(0)->DecidedWinner());
            for (int f = 0; f < 200 && room.Mode(1)->CurrentState() != State::EndRound; ++f)
                for (int i : remaining) room.rig.App(i).Step(kBattleFrame);
            ASSERT_EQ(room.Mode(1)->CurrentState(), State::EndRound);
            ASSERT_FALSE(room.Mode(1)->DecidedWinner());
        }
    }
    if (row.moment != Moment::AfterACrabExploded) room.rig.Settle();
    const bool decided = room.Mode(1)->IsGameEnd();
    const auto before = Published(room, 1);
    const auto leaverId = room.rig.Client(0).LocalPlayer()->Get<std::int16_t>("ID");

    // The master leaves as a player does.
    room.On(0, [] { Battle::MultiplayerManager::Instance()->LeaveRoom(); });
    room.rig.Settle();
    int master = -1;
    for (int i : remaining)
        if (room.IsMaster(i)) master = i;
    ASSERT_GE(master, 1) << "a remaining client is master";

    const bool beforeTheStart = !started();
    if (beforeTheStart) {
        for (int f = 0; f < 1200 && !started(); ++f) room.rig.Step();
        ASSERT_TRUE(started()) << "the new master runs the handshake again";
        battle.FieldPlayers(remaining);
    }
    // Every remaining client has a side; a new master that prepared the round counted each player once.
    const Battle::TeamInfo one = room.Mode(master)->GetTeamInfo(1), two = room.Mode(master)->GetTeamInfo(2);
    if (beforeTheStart) {
        EXPECT_EQ(one.playerCount + two.playerCount, n - 1);
    }
    for (int i : remaining) EXPECT_TRUE(room.Team(i) == 1 || room.Team(i) == 2) << i;
    if (row.moment != Moment::AfterACrabExploded) {
        EXPECT_EQ(Commanders(room, master), 6 - (n - 1)) << "the free places filled once";
        // Every commander's bot is in the battle again within a respawn wait; a bot that has just come in
        // takes its brain within a few frames; none goes on without one.
        constexpr int kBrainFrames = 5;
        int most = 0;
        std::map<int, int> brainless;
        for (int f = 0; f < static_cast<int>(kRespawnWindow / kBattleFrame); ++f) {
            step();
            const LiveBots bots = BotsOn(room, master);
            most = std::max(most, bots.count);
            std::map<int, int> still;
            for (int view : bots.withoutBrain) still[view] = brainless[view] + 1;
            brainless = still;
            for (const auto& [view, frames] : brainless)
                EXPECT_LE(frames, kBrainFrames) << "bot " << view << " stands without a brain";
        }
        EXPECT_EQ(most, Commanders(room, master)) << "the bots are back within their respawn wait";
    }

    // Every remaining client ends on one winner and loads the result.
    for (int f = 0; f < static_cast<int>(250 / kBattleFrame) && !battle.Decided(remaining); ++f) step();
    ASSERT_TRUE(battle.Decided(remaining));
    const int winner = *room.Mode(master)->DecidedWinner();
    EXPECT_TRUE(winner == 1 || winner == 2);
    for (int i : remaining) EXPECT_EQ(*room.Mode(i)->DecidedWinner(), winner) << i;
    std::vector<bool> result(static_cast<std::size_t>(n), false);
    for (int f = 0; f < static_cast<int>(15 / kBattleFrame); ++f) {
        step();
        for (int i : remaining)
            if (room.SceneName(i) == Game::EscortSceneSetup::kResultScene)
                result[static_cast<std::size_t>(i)] = true;
    }
    for (int i : remaining)
        EXPECT_TRUE(result[static_cast<std::size_t>(i)]) << "client " << i << " sees the result";

    // No count made before the switch is lost; the leaver's are dropped.
    const auto heroes =
        room.On(master, [] { return Battle::EscortBattleController::Current().escortHeroes; });
    ASSERT_TRUE(heroes);
    std::map<std::int16_t, Battle::EscortHeroData> after;
    for (const auto& hero : *heroes)
        if (hero.PlayerID != 0) after[hero.PlayerID] = hero;
    for (const auto& [key, counted] : before) {
        // Once the round is decided the published counts stand as they were, the leaver's with them.
        if (leaverId && key == *leaverId && !decided) {
            EXPECT_FALSE(after.contains(key)) << "the leaver's counts are dropped";
            continue;
        }
        if (leaverId && key == *leaverId) continue;
        ASSERT_TRUE(after.contains(key)) << key;
        EXPECT_GE(after[key].Kills, counted.Kills) << key;
        EXPECT_GE(after[key].Death, counted.Death) << key;
        EXPECT_GE(after[key].Assists, counted.Assists) << key;
        EXPECT_GE(after[key].EscortPoints, counted.EscortPoints) << key;
    }
    if (!decided) {
        EXPECT_EQ(static_cast<int>(after.size()), 6) << "every fighter of the room is counted";
    }
}

// The fighters client i sees alive, by side: player heroes and bot heroes; and the owners of the player
// heroes.
struct Fighters {
    std::array<int, 2> bySide{0, 0};
    std::set<std::int32_t> playerOwners;
};

Fighters FightersOn(EscortRoom& room, int i) {
    return room.On(i, [] {
        Fighters seen;
        for (auto* root : Engine::GameObject::FindObjectsOfType<Heroes::PlayerLogicRoot>()) {
            if (root->IsDead()) continue;
            const int team = static_cast<int>(root->PlayerTeam());
            if (team == 1 || team == 2) ++seen.bySide[static_cast<std::size_t>(team - 1)];
            if (const auto* view = root->GetComponent<Net::NetworkView>(); view && !root->IsBotLogic())
                seen.playerOwners.insert(view->OwnerActorNumber());
        }
        return seen;
    });
}

// The relay lets a player in just before the master's close reaches it, and the master hears of the join
// only after it made the sides and the bot commanders: that player takes the side with fewer players, a bot
// commander of that side steps aside, and on every client the player has a side and a hero while no side
// holds more than three fighters.
TEST(EscortLateJoin, APlayerLetInAsTheRoomClosesGetsASideAndAHeroAndNoSideGoesPastThree) {
    RoomRigOptions options = QuietRoom(7);
    options.link.latencyMs = 200;
    WholeBattle battle(4, options, kFrame);
    EscortRoom& room = battle.room;
    constexpr int joiner = 3;
    for (int i = 0; i < joiner; ++i) {
        ASSERT_TRUE(room.Join(i, 1000 + 10 * i));
        for (int f = 0; f < 400 && !room.rig.Client(i).InRoom(); ++f) room.rig.Step();
        ASSERT_TRUE(room.rig.Client(i).InRoom()) << i;
    }
    ASSERT_TRUE(room.IsMaster(0));
    // The joiner's request leaves it; its link then stands still while the master counts down and closes.
    ASSERT_TRUE(room.Join(joiner, 1030));
    for (int f = 0; f < 400 && room.rig.Client(joiner).State() != Net::ClientState::Joining; ++f)
        room.rig.Step();
    ASSERT_EQ(room.rig.Client(joiner).State(), Net::ClientState::Joining);
    const auto open = [&] {
        const Net::Room* r = room.rig.Client(0).CurrentRoom();
        return r && r->IsOpen();
    };
    for (int f = 0; f < 1200 && open(); ++f)
        for (int i = 0; i < joiner; ++i) room.rig.App(i).Step(kFrame);
    ASSERT_FALSE(open());
    ASSERT_TRUE(room.Mode(0) && room.Mode(0)->CurrentState() != State::None) << "the sides are made";
    EXPECT_EQ(Commanders(room, 0), 3);
    // The request reaches the relay before the master's close does.
    for (int f = 0; f < 40 && !room.rig.Client(joiner).InRoom(); ++f) room.rig.App(joiner).Step(kFrame);
    ASSERT_TRUE(room.rig.Client(joiner).InRoom());
    EXPECT_EQ(room.rig.Client(0).PlayerList().size(), 3u) << "the master has not heard of the join yet";

    for (int f = 0; f < 1200 && !room.AllStarted(); ++f) room.rig.Step();
    ASSERT_TRUE(room.AllStarted());
    EXPECT_TRUE(room.Logged(0, "admitted as the room closed"));
    battle.FieldPlayers({0, 1, 2, 3});
    const std::int32_t joinerActor = room.rig.Client(joiner).LocalPlayer()->actorNumber;
    std::vector<Fighters> last(4);
    for (int f = 0; f < static_cast<int>(15 / kFrame); ++f) {
        room.rig.Step();
        for (int i = 0; i < 4; ++i) {
            last[static_cast<std::size_t>(i)] = FightersOn(room, i);
            for (int side : {0, 1})
                ASSERT_LE(last[static_cast<std::size_t>(i)].bySide[static_cast<std::size_t>(side)], 3)
                    << "client " << i << ", side " << side + 1 << ", frame " << f;
        }
    }
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Commanders(room, i), 2) << "one commander stepped aside for the joiner";
        const auto& players = room.rig.Client(i).PlayerList();
        const auto seen = std::find_if(players.begin(), players.end(), [&](const Net::PlayerPtr& p) {
            return p && p->actorNumber == joinerActor;
        });
        ASSERT_NE(seen, players.end());
        const int team = (*seen)->Get<std::int32_t>("Team").value_or(0);
        EXPECT_TRUE(team == 1 || team == 2);
        EXPECT_TRUE(last[static_cast<std::size_t>(i)].playerOwners.contains(joinerActor))
            << "the joiner's hero";
        EXPECT_EQ(last[static_cast<std::size_t>(i)].playerOwners.size(), 4u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Moments, EscortMasterLeaves,
    ::testing::Values(
        Row{"BeforeTheStart", Moment::BeforeTheStart, {1000, 1010, 1020, 1030}},
        Row{"AfterTheReadyStage", Moment::AfterTheReadyStage, {1000, 1150, 1050, 1125, 1025, 1100}},
        Row{"MidRoundInAPostBeginnerRoom", Moment::MidRound, {1000, 1010, 1020}, 3},
        Row{"WhileABotWaitsForItsRespawn", Moment::WhileABotWaits, {900, 1000}},
        Row{"AfterACrabExplodedBeforeTheWinnerWasNamed", Moment::AfterACrabExploded, {1000, 1010, 1020}}),
    [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Quornix::Testing
