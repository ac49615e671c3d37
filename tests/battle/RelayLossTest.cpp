// The relay going away in the middle of a battle.
#include <gtest/gtest.h>

#include "tests/battle/MatchmakingRig.h"

namespace Quornix::Testing {
namespace {

TEST(RelayLoss, EveryClientInABattleReturnsToTheMenuOnceWhenTheRelayGoes) {
    constexpr int kPlayers = 3;
    MatchmakingRig rig(kPlayers);
    for (int i = 0; i < kPlayers; ++i) rig.players[i] = Veteran("P" + std::to_string(i));
    for (int i = 0; i < kPlayers; ++i) {
        rig.Request(i, GameModeType::Escort);
        ASSERT_TRUE(rig.Joined(i)) << i;
    }
    const std::string map = rig.Manager(0).CurrentGameLevelName();
    // The relay may go only after each client has loaded the map; a client still on its way there
    // would test a different situation.
    ASSERT_TRUE(rig.StepUntil(
        [&] {
            for (int i = 0; i < kPlayers; ++i)
                if (rig.ActiveScene(i) != map) return false;
            return true;
        },
        600))
        << "every client is on the battle map " << map;

    // Counting starts here, so menu loads from before the battle are left out. The comparison
    // below adds 1 for the menu scene and 0 for another one.
    std::vector<int> menuLoads(kPlayers, 0);
    std::vector<Engine::Connection> menuLoadsSeen;
    for (int i = 0; i < kPlayers; ++i)
        menuLoadsSeen.push_back(rig.rig.App(i).Scenes().SceneLoaded().Connect(
            [&menuLoads, i](Engine::Scene& scene, Engine::LoadSceneMode) {
                menuLoads[static_cast<std::size_t>(i)] +=
                    scene.BuildIndex() == Foundation::LevelLoader::kMainMenuScene;
            }));

    rig.rig.Hub().DropAll();
    ASSERT_TRUE(rig.StepUntil(
        [&] {
            for (int i = 0; i < kPlayers; ++i)
                if (menuLoads[static_cast<std::size_t>(i)] == 0) return false;
            return true;
        },
        600));
    // The wait above ends as soon as the slowest client has loaded the menu once. These 300 steps
    // give a repeated load time to appear, and the exact count of 1 would then fail.
    rig.rig.Step(300);
    for (int i = 0; i < kPlayers; ++i) {
        EXPECT_EQ(menuLoads[static_cast<std::size_t>(i)], 1) << "client " << i;
        EXPECT_EQ(rig.ActiveScene(i), "MainMenu") << "client " << i;
        EXPECT_FALSE(rig.Manager(i).InRoom()) << "client " << i;
        EXPECT_FALSE(rig.Client(i).InRoom()) << "client " << i;
    }
}

}  // namespace
}  // namespace Quornix::Testing
