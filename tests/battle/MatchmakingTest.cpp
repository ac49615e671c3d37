/*
 * Checks matchmaking from its pure rules up to whole clients meeting in rooms. The first tests
 * call the manager's functions directly for filter texts, rating buckets, map choice and hero
 * power. The later ones use MatchmakingRig: they set profiles, send requests in a chosen order and
 * compare the rooms, published properties and recorded events. Request order matters there,
 * because the first searcher finds no room and creates the one that later searchers may find. The
 * last group covers clashes of short ids and room names, and the return to the menu when no room
 * comes about.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "battle/net/BattleNetworkTypes.h"
#include "battle/net/LobbyWindow.h"
#include "platform/engine/core/Random.h"
#include "platform/net/RoomFilter.h"
#include "tests/battle/MatchmakingRig.h"

namespace Quornix::Testing {

using namespace Battle;

namespace {

using Testing::MatchmakingRig;
using Testing::Veteran;
using VantrelLab::Nivorn::RarityLevel;
using M = MultiplayerManager;

// The filter joins the rating bucket (C9), tier (C3), mode (C1) and a window around the player's
// exp (C4). In tiers 1 and 2 the window reaches 500 each way, so exp 1200 gives 700 to 1700; in
// tier 3 it reaches 1000, so 5000 gives 4000 to 6000. BattleTest filters by mode alone. The texts
// are compared character by character, so a change of spacing or term order fails too.
TEST(MatchmakingFilter, GoldenTextsPerTierAndMode) {
    struct Case {
        GameModeType mode;
        int tier, rating, exp;
        const char* filter;
    };
    const Case cases[] = {
        {GameModeType::Escort, 2, 950, 1200,
         R"(C9 = 1000 AND C3 = 2 AND C1 = "E" AND C4 > 700 AND C4 < 1700)"},
        {GameModeType::Escort, 1, 300, 100, R"(C9 = 200 AND C3 = 1 AND C1 = "E" AND C4 > -400 AND C4 < 600)"},
        {GameModeType::Escort, 3, 1600, 5000,
         R"(C9 = 1400 AND C3 = 3 AND C1 = "E" AND C4 > 4000 AND C4 < 6000)"},
        {GameModeType::Escort, 4, 2000, 5000,
         R"(C9 = 1800 AND C3 = 4 AND C1 = "E" AND C4 > 5000 AND C4 < 5000)"},
        {GameModeType::Escort, 0, 401, 0, R"(C9 = 600 AND C3 = 0 AND C1 = "E" AND C4 > 0 AND C4 < 0)"},
        {GameModeType::Arena, 2, 801, 1000,
         R"(C9 = 1000 AND C3 = 2 AND C1 = "A" AND C4 > 500 AND C4 < 1500)"},
        {GameModeType::Arena, 3, 1201, 0,
         R"(C9 = 1400 AND C3 = 3 AND C1 = "A" AND C4 > -1000 AND C4 < 1000)"},
        {GameModeType::BattleTest, 2, 950, 1200, R"(C1 = "BT")"},
    };
    for (const auto& c : cases) {
        MatchmakingPlayer p;
        p.tier = c.tier;
        p.rating = c.rating;
        p.exp = c.exp;
        EXPECT_EQ(M::GetRoomSearchFilter(c.mode, p), c.filter);
        // The relay's parser reads every text the manager writes.
        EXPECT_TRUE(Net::RoomFilter::Parse(M::GetRoomSearchFilter(c.mode, p))) << c.filter;
    }
}

TEST(MatchmakingFilter, RatingBuckets) {
    // Up to 1600 each bucket is the middle of a band 400 wide whose upper edge belongs to it: 400
    // still gives 200, while 401 gives 600. Negative ratings fall into the lowest bucket.
    const std::pair<int, int> table[] = {{-50, 200},   {0, 200},     {400, 200},   {401, 600},
                                         {800, 600},   {801, 1000},  {1200, 1000}, {1201, 1400},
                                         {1600, 1400}, {1601, 1800}, {3000, 3000}};
    for (auto [rating, bucket] : table) EXPECT_EQ(M::RoomRating(rating), bucket) << rating;
}

TEST(MatchmakingMaps, WeightedPick) {
    using Map = M::MapToLoad;
    auto maps = [](std::vector<int> weights) {
        std::vector<Map> out;
        for (std::size_t i = 0; i < weights.size(); ++i)
            out.emplace_back("M" + std::to_string(i), GameModeType::Escort, MapTheme::Oil, weights[i]);
        return out;
    };
    Engine::Application app;
    Engine::Application::Scope scope(app);
    for (int draw = 0; draw < 50; ++draw) {
        // A map of weight 0 is not picked while another has weight. When all weights are 0 the
        // last map is returned, so a non-empty list still yields one.
        EXPECT_EQ(M::ChooseRandomMap(maps({0, 5, 0}))->sceneName, "M1");
        EXPECT_EQ(M::ChooseRandomMap(maps({0, 0}))->sceneName, "M1");
    }
    // An empty list has no map to give, and callers must test the result before using it.
    EXPECT_FALSE(M::ChooseRandomMap({}));
    // Each is picked with the chance weight / total.
    std::map<std::string, int> counts;
    // With 8000 draws the standard deviation of a share is at most about 0.0056, so the tolerance
    // of 0.02 is more than three deviations wide and still tells 3/8 from 4/8.
    const int draws = 8000;
    for (int draw = 0; draw < draws; ++draw) ++counts[M::ChooseRandomMap(maps({1, 3, 4}))->sceneName];
    EXPECT_NEAR(counts["M0"] / double(draws), 1 / 8.0, 0.02);
    EXPECT_NEAR(counts["M1"] / double(draws), 3 / 8.0, 0.02);
    EXPECT_NEAR(counts["M2"] / double(draws), 4 / 8.0, 0.02);
}

TEST(MatchmakingMaps, GreenMapsFromTheMapPackRank) {
    Engine::Application app;
    Engine::Application::Scope scope(app);
    Testing::SetRanks();
    auto* manager = Engine::GameObject::Create("M")->AddComponent<MultiplayerManager>();
    manager->_mapToLoad = Testing::Maps();
    // Collects scene names in the order the manager returns them, so the comparisons below also
    // fix that order to the one in Maps().
    auto names = [&](GameModeType mode, int level) {
        std::vector<std::string> out;
        for (const auto& map : manager->GetAvailableMapByGameMode(mode, level)) out.push_back(map.sceneName);
        return out;
    };
    // Level 4 is just below the rank that carries the unlock event and level 5 is on it, so these
    // two lines pin the boundary as inclusive.
    EXPECT_EQ(names(GameModeType::Escort, 4), std::vector<std::string>{Testing::OilMap});
    EXPECT_EQ(names(GameModeType::Escort, 5), (std::vector<std::string>{Testing::OilMap, Testing::GreenMap}));
    EXPECT_EQ(names(GameModeType::Arena, 9), std::vector<std::string>{Testing::ArenaMap});
    // Level 0 is enough here because the test map has the Oil theme, which the rank does not hold
    // back.
    EXPECT_EQ(names(GameModeType::BattleTest, 0), std::vector<std::string>{Testing::TestMap});
    manager->_mapToLoad.clear();
    EXPECT_TRUE(names(GameModeType::Escort, 9).empty());
}

TEST(MatchmakingPower, CountsTheFirstThreeHeroSlots) {
    using Slot = MatchmakingPlayer::Slot;
    const Slot epic5{true, 5, RarityLevel::Epic, 3, RarityLevel::Middle};
    const Slot middle2{true, 2, RarityLevel::Middle, 0, RarityLevel::Simple};
    const Slot empty{};
    const Slot special{true, 1, RarityLevel::Special, 1, RarityLevel::Special};
    // epic5 counts 12 for the hero and 7 for the second value, middle2 counts 6 and 0. The
    // averages are integer divisions: 18 / 2 = 9 and 7 / 2 = 3.
    EXPECT_EQ(M::CalculatePlayerPower({epic5, middle2}), (M::PlayerPower{9, 3}));
    // Slots 1, 3, 4 and 5 hold heroes: 1, 3 and 4 count.
    EXPECT_EQ(M::CalculatePlayerPower({epic5, empty, middle2, middle2, special}),
              (M::PlayerPower{(12 + 6 + 6) / 3, 7 / 3}));
    // Without any hero the result is zero for both values, so the average must not divide by the
    // number of filled slots unchecked.
    EXPECT_EQ(M::CalculatePlayerPower({empty, empty}), (M::PlayerPower{0, 0}));
    EXPECT_EQ(M::CalculatePlayerPower({special}), (M::PlayerPower{101, 101}));
}

// ---- clients in one process ----

TEST(Matchmaking, FirstCreatesAndTheOthersJoinThroughTheFilter) {
    MatchmakingRig rig(3);
    for (int i = 0; i < 3; ++i) rig.players[i] = Veteran("P" + std::to_string(i));
    rig.Request(0, GameModeType::Escort);
    ASSERT_TRUE(rig.Joined(0));
    // The pointer is kept for the comparisons further down, which works because client 0 stays in
    // this room for the whole test.
    const Net::Room* room = rig.Client(0).CurrentRoom();
    EXPECT_TRUE(room->IsOpen());
    EXPECT_EQ(room->MaxPlayers(), 6);
    // A search can only match on properties shown in the lobby, and these four are the ones the
    // filter text names.
    EXPECT_EQ(room->options.customRoomPropertiesForLobby, (Net::StringArray{"C1", "C3", "C9", "C4"}));
    EXPECT_EQ(room->Get<std::string>("C1"), "E");
    EXPECT_EQ(room->Get<std::int32_t>("C9"), 1000);
    EXPECT_EQ(room->Get<std::int32_t>("C3"), 2);
    // C4 holds the creator's exp. The joiners have the same 1200, so their window of 700 to 1700
    // contains it and the filter finds this room.
    EXPECT_EQ(room->Get<std::int32_t>("C4"), 1200);
    // At level 9 both Escort maps are open to the creator, so the test takes whichever was drawn
    // and later expects the same one on every client.
    const auto map = room->Get<std::string>("C0");
    EXPECT_TRUE(map == Testing::OilMap || map == Testing::GreenMap) << map.value_or("none");
    EXPECT_EQ(room->Get<std::vector<EscortHeroData>>("H")->size(), 6u);
    EXPECT_EQ(room->Get<std::vector<HeroNameTeamRatingData>>("NTR")->size(), 6u);
    const auto seed = room->Get<std::int32_t>("RM");
    ASSERT_TRUE(seed);
    EXPECT_GE(*seed, 1000);
    EXPECT_LE(*seed, 9998);
    EXPECT_EQ(room->name.rfind("SK_", 0), 0u);
    EXPECT_EQ(rig.createRoomEvents, (std::vector<std::pair<int, int>>{{0, 9}}));

    // Both searches start before either is awaited, which is fine because the room they should
    // find already exists.
    rig.Request(1, GameModeType::Escort);
    rig.Request(2, GameModeType::Escort);
    ASSERT_TRUE(rig.Joined(1));
    ASSERT_TRUE(rig.Joined(2));
    rig.StepUntil([&] { return rig.Client(0).PlayerList().size() == 3; });
    rig.rig.Settle();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rig.Client(i).CurrentRoom()->name, room->name);
        // The joiners do not draw a map of their own: their level name has to equal the C0 value
        // the creator put into the room.
        EXPECT_EQ(rig.Manager(i).CurrentGameLevelName(), *map);
        EXPECT_EQ(rig.rig.On(i, [] { return Foundation::LevelLoader::LevelForLoad(); }), *map)
            << "the loader was given the room's map";
    }
    EXPECT_EQ(rig.createRoomEvents.size(), 1u) << "only the first created a room";
    // Every client reads every player's published properties.
    for (int i = 0; i < 3; ++i) {
        // The list read here is client 0's. Position i is expected to hold player Pi, which relies
        // on the list following the order of joining.
        const auto& players = rig.Client(0).PlayerList();
        const auto& p = *players[i];
        EXPECT_EQ(p.nickName, "P" + std::to_string(i));
        EXPECT_EQ(p.Get<std::string>("Nick"), "P" + std::to_string(i));
        EXPECT_EQ(p.Get<std::int32_t>("Rating"), 950);
        // These come from the one hero slot in Veteran: level 5 Epic gives 12, and the second
        // pair, 2 and Simple, gives 2.
        EXPECT_EQ(p.Get<std::int32_t>("CP"), 12);
        EXPECT_EQ(p.Get<std::int32_t>("WP"), 2);
        const auto id = p.Get<std::int16_t>("ID");
        ASSERT_TRUE(id);
        EXPECT_GE(*id, 1);
        EXPECT_LE(*id, 999);
    }
}

// Levels 1 and 2 count as beginners here. The beginner's request goes first, so that when the
// veteran searches a room does exist and only its closed state keeps it from being joined.
TEST(Matchmaking, ABeginnersRoomIsClosedButABeginnerJoinsAnOpenOne) {
    MatchmakingRig rig(3);
    rig.players[0] = Veteran("Open");
    rig.players[1] = Veteran("Beginner", 1);
    rig.players[2] = Veteran("Late", 2);
    // The beginner finds no room and creates a closed one; nobody finds it.
    rig.Request(1, GameModeType::Escort);
    ASSERT_TRUE(rig.Joined(1));
    EXPECT_FALSE(rig.Client(1).CurrentRoom()->IsOpen());
    // The room is still visible, so being closed is what has to keep searchers out.
    EXPECT_TRUE(rig.Client(1).CurrentRoom()->IsVisible());
    rig.Request(0, GameModeType::Escort);
    ASSERT_TRUE(rig.Joined(0));
    EXPECT_NE(rig.Client(0).CurrentRoom()->name, rig.Client(1).CurrentRoom()->name);
    EXPECT_TRUE(rig.Client(0).CurrentRoom()->IsOpen());
    // Another beginner's search finds the open room and joins it.
    rig.Request(2, GameModeType::Escort);
    ASSERT_TRUE(rig.Joined(2));
    EXPECT_EQ(rig.Client(2).CurrentRoom()->name, rig.Client(0).CurrentRoom()->name);
    // Creation order is recorded with each creator's level: client 1 at level 1, then client 0 at
    // level 9. Client 2 joined and so adds no entry.
    EXPECT_EQ(rig.createRoomEvents, (std::vector<std::pair<int, int>>{{1, 1}, {0, 9}}));
}

TEST(Matchmaking, APostBeginnersRoomHoldsAtMostThreeAndIsFoundBySearchesForSix) {
    MatchmakingRig rig(5);
    // Only client 0 has level 3, one above the beginners, which makes its room open but limited to
    // three players.
    for (int i = 0; i < 5; ++i) rig.players[i] = Veteran("P" + std::to_string(i), i == 0 ? 3 : 9);
    rig.Request(0, GameModeType::Escort);
    ASSERT_TRUE(rig.Joined(0));
    EXPECT_EQ(rig.Client(0).CurrentRoom()->MaxPlayers(), 3);
    // Each client has joined before the next one searches, so clients 1 and 2 fill the small room
    // and client 3 is certain to meet it full.
    for (int i = 1; i < 5; ++i) {
        rig.Request(i, GameModeType::Escort);
        ASSERT_TRUE(rig.Joined(i)) << i;
    }
    rig.rig.Settle();
    const std::string small = rig.Client(0).CurrentRoom()->name;
    EXPECT_EQ(rig.Client(1).CurrentRoom()->name, small);
    EXPECT_EQ(rig.Client(2).CurrentRoom()->name, small);
    EXPECT_EQ(rig.Client(0).PlayerList().size(), 3u);
    // The fourth searcher finds it full and makes a room of 6, which the fifth joins.
    EXPECT_NE(rig.Client(3).CurrentRoom()->name, small);
    EXPECT_EQ(rig.Client(3).CurrentRoom()->MaxPlayers(), 6);
    EXPECT_EQ(rig.Client(4).CurrentRoom()->name, rig.Client(3).CurrentRoom()->name);
}

TEST(Matchmaking, TheTutorialComesFirstAndBattleTestBypassesIt) {
    MatchmakingRig rig(2);
    rig.players[0] = Veteran("New", 0);
    rig.players[0]->educationComplete = false;
    // Both clients get the same unfinished tutorial, so the requested mode is the only thing that
    // can make their rooms differ.
    rig.players[1] = rig.players[0];
    rig.Request(0, GameModeType::Escort);
    ASSERT_TRUE(rig.Joined(0));
    const Net::Room* room = rig.Client(0).CurrentRoom();
    // The tutorial room carries its own mode code, EE, so a search for C1 = "E" would not match
    // it.
    EXPECT_EQ(room->Get<std::string>("C1"), "EE");
    EXPECT_EQ(room->Get<std::string>("C0"), "Training_Scene");
    EXPECT_FALSE(room->IsOpen());
    EXPECT_EQ(room->MaxPlayers(), 1);
    // Nothing is shown in the lobby, and the room is closed and holds one player, so no one else
    // can be matched into it.
    EXPECT_TRUE(room->options.customRoomPropertiesForLobby.empty());
    EXPECT_EQ(room->Get<std::vector<EscortHeroData>>("H")->size(), 1u);
    EXPECT_EQ(rig.Manager(0).GetCurrentGameMode(), GameModeType::Escort) << "the mode stays as asked";
    EXPECT_EQ(rig.tutorialEvents, std::vector<int>{0});
    // This has to be checked before the second request, since it states that starting a tutorial
    // is not reported as creating a room.
    EXPECT_TRUE(rig.createRoomEvents.empty());

    rig.Request(1, GameModeType::BattleTest);
    ASSERT_TRUE(rig.Joined(1));
    room = rig.Client(1).CurrentRoom();
    EXPECT_EQ(room->Get<std::string>("C1"), "BT");
    EXPECT_EQ(room->MaxPlayers(), 6);
    EXPECT_EQ(room->Get<std::string>("C0"), Testing::TestMap);
    // BattleTest rooms carry no list of escort heroes, so the typed read comes back empty.
    EXPECT_FALSE(room->Get<std::vector<EscortHeroData>>("H"));
}

TEST(LobbyWindow, AnActiveModeButtonStartsThatMode) {
    MatchmakingRig rig(1);
    rig.players[0] = Veteran("A");
    auto* window = rig.rig.On(0, [] {
        auto* go = Engine::GameObject::Build("LobbyWindow", [](Engine::GameObject& g) {
            g.AddComponent<LobbyWindow>();
            g.AddComponent<LobbyWindowItem>()->gameMode = GameModeType::Arena;
        });
        return go->GetComponent<LobbyWindow>();
    });
    EXPECT_TRUE(window->GetComponent<LobbyWindowItem>()->buttonIsActive);
    rig.rig.On(0, [&] {
        // The second argument says whether the button is active; the same click with true further
        // down is what starts the search.
        window->OnGameModeClick(GameModeType::Arena, false);
        return 0;
    });
    EXPECT_FALSE(rig.Client(0).IsConnected()) << "an inactive button starts nothing";
    rig.rig.On(0, [&] {
        window->OnGameModeClick(GameModeType::Arena, true);
        return 0;
    });
    ASSERT_TRUE(rig.Joined(0));
    EXPECT_EQ(rig.Manager(0).GetCurrentGameMode(), GameModeType::Arena);
    EXPECT_EQ(rig.Client(0).CurrentRoom()->MaxPlayers(), 3);
    EXPECT_EQ(rig.Client(0).CurrentRoom()->Get<std::vector<ArenaHeroData>>("H")->size(), 3u);
    // Arena has a single map in Maps(), so unlike Escort the drawn scene is known in advance.
    EXPECT_EQ(rig.Client(0).CurrentRoom()->Get<std::string>("C0"), Testing::ArenaMap);
}

// ---- mends ----

TEST(MatchmakingMends, OfTwoPlayersWithOneShortIdTheLaterJoinerRedraws) {
    MatchmakingRig rig(3);
    for (int i = 0; i < 3; ++i) rig.players[i] = Veteran("P" + std::to_string(i));
    rig.Request(0, GameModeType::Escort);
    ASSERT_TRUE(rig.Joined(0));
    // Clients 1 and 2 share a seed and draw the same id in the same frame.
    rig.Request(1, GameModeType::Escort);
    rig.Request(2, GameModeType::Escort);
    ASSERT_TRUE(rig.Joined(1));
    ASSERT_TRUE(rig.Joined(2));
    // The clash shows only once both ids have been published, so a few more frames are needed for
    // the redraw and the new id to reach everyone.
    rig.rig.Step(10);
    // The log searched is client 2's, and actor 2 is client 1, since client 0 joined first as
    // actor 1. The later joiner is the one that gives way.
    EXPECT_TRUE(rig.rig.App(2).GetLog().Contains("short id taken by actor 2"));
    for (int viewer = 0; viewer < 3; ++viewer) {
        std::set<std::int16_t> ids;
        for (const auto& p : rig.Client(viewer).PlayerList())
            ids.insert(p->Get<std::int16_t>("ID").value_or(0));
        EXPECT_EQ(ids.size(), 3u) << "client " << viewer;
    }
    // After the redraw, the id each manager holds must still equal the one it published, or others
    // would know the player by a stale id.
    EXPECT_EQ(rig.Client(1).LocalPlayer()->Get<std::int16_t>("ID"), rig.Manager(1).MyShortId());
    EXPECT_EQ(rig.Client(2).LocalPlayer()->Get<std::int16_t>("ID"), rig.Manager(2).MyShortId());
}

TEST(MatchmakingMends, ATakenRoomNameIsDrawnAgain) {
    MatchmakingRig rig(2);
    // Level 1 makes the first room closed, so the second player cannot join it and has to create
    // one, which is what brings on the name clash.
    rig.players[0] = Veteran("A", 1);
    rig.players[1] = Veteran("B", 1);
    // Both beginners draw the same room name from the same seed: the second create fails and retries.
    rig.Request(0, GameModeType::Escort);
    ASSERT_TRUE(rig.Joined(0));
    rig.Request(1, GameModeType::Escort);
    ASSERT_TRUE(rig.Joined(1));
    EXPECT_NE(rig.Client(1).CurrentRoom()->name, rig.Client(0).CurrentRoom()->name);
    EXPECT_TRUE(rig.rig.App(1).GetLog().Contains("the room name is taken"));
}

TEST(MatchmakingMends, NoRoomInTimeOrNoMapGoesBackToTheMenu) {
    {
        MatchmakingRig rig(1);
        rig.players[0] = Veteran("A");
        rig.rig.On(0, [&] {
            // The list is emptied after the rig has filled it, leaving the request with nothing to
            // choose from.
            rig.Manager(0)._mapToLoad.clear();
            return 0;
        });
        rig.Request(0, GameModeType::Escort);
        EXPECT_TRUE(rig.StepUntil([&] { return rig.rig.App(0).GetLog().Contains("no map for the mode"); }));
        EXPECT_TRUE(rig.StepUntil([&] { return rig.ActiveScene(0) == "MainMenu"; }));
        // Back in the menu the client must also be offline and out of any room, so that a later
        // request starts afresh.
        EXPECT_FALSE(rig.Client(0).IsConnected());
        EXPECT_FALSE(rig.Client(0).InRoom());
    }
    {
        // The relay never answers the greeting: after the wait, back to the menu.
        MatchmakingRig rig(1);
        rig.players[0] = Veteran("A");
        rig.rig.hub->SetStalled(true);
        rig.Request(0, GameModeType::Escort);
        // The wait is 30 seconds, so this allows (30 + 2) * 60 = 1920 frames; the default of 200
        // would end long before the manager gives up.
        const int frames = static_cast<int>((M::RoomWaitSeconds + 2) * 60);
        EXPECT_TRUE(
            rig.StepUntil([&] { return rig.rig.App(0).GetLog().Contains("no room after 30 s"); }, frames));
        EXPECT_TRUE(rig.StepUntil([&] { return rig.ActiveScene(0) == "MainMenu"; }));
        EXPECT_FALSE(rig.Client(0).IsConnected());
    }
}

}  // namespace
}  // namespace Quornix::Testing
