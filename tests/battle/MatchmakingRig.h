/*
 * Puts several game clients on one in-process relay so that matchmaking tests can drive the
 * manager from a request to a joined room. The free functions supply fixed scenes, ranks, maps and
 * a player profile, and the rig's constructor installs the first three on each client. A test then
 * fills `players`, calls Request and steps frames until Joined or a condition of its own holds.
 * The manager reads its profile through a callback into `players`, so an entry must be set before
 * the request that needs it.
 */
#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "battle/net/MultiplayerManager.h"
#include "battle/net/NetworkMessageInterceptor.h"
#include "data/ServerData.h"
#include "foundation/scenes/LevelLoader.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Scene.h"
#include "tests/fixtures/room/RoomRig.h"

namespace Quornix::Testing {

using namespace Battle;

constexpr const char* OilMap = "Escort_Oil";
constexpr const char* GreenMap = "Escort_Green";
constexpr const char* ArenaMap = "Arena_Oil";
constexpr const char* TestMap = "Battle_Test";

// The client's scenes as far as matchmaking reaches them: the loader overlay, the main menu, the
// battle maps and the tutorial map.
inline void RegisterScenes(Engine::Application& app) {
    auto& scenes = app.Scenes();
    scenes.Register(Foundation::LevelLoader::kLoaderScene, "LevelLoader", [](Engine::Scene&) {
        Engine::GameObject::Create("LevelLoader")->AddComponent<Foundation::LevelLoader>();
    });
    scenes.Register(Foundation::LevelLoader::kMainMenuScene, "MainMenu", [](Engine::Scene&) {});
    // Indices follow the list order: Escort_Oil gets 10 and Training_Scene 14. Training_Scene is
    // registered although Maps() leaves it out, because the tutorial room names it as its map.
    int index = 10;
    for (const char* map : {OilMap, GreenMap, ArenaMap, TestMap, "Training_Scene"})
        scenes.Register(index++, map, [](Engine::Scene&) {});
}

// A rank table whose 5th rank unlocks the Green maps.
inline void SetRanks() {
    using namespace VantrelLab::Nivorn;
    // Two rows are enough: with the unlock event on rank 5, level 4 gets no Green map and level 5
    // does.
    Progress::ProgressRankModel first, pack;
    first.Number = 1;
    pack.Number = 5;
    pack.Event = LevelUpEvents::UnlockMapPackOne;
    Data::ServerData::SetProgressRanks(
        Data::MakeTable<Progress::ProgressRankModel>({std::make_shared<Progress::ProgressRankModel>(first),
                                                      std::make_shared<Progress::ProgressRankModel>(pack)}));
}

// The manager's own map list: one map per theme and mode.
inline std::vector<MultiplayerManager::MapToLoad> Maps() {
    // The two Escort maps weigh 10 each, so a player of level 5 or more may get either one and a
    // test has to accept both.
    return {{OilMap, GameModeType::Escort, MapTheme::Oil, 10},
            {GreenMap, GameModeType::Escort, MapTheme::Green, 10},
            {ArenaMap, GameModeType::Arena, MapTheme::Oil, 10},
            {TestMap, GameModeType::BattleTest, MapTheme::Oil, 1}};
}

inline MatchmakingPlayer Veteran(std::string nick, int level = 9, int rating = 950, int tier = 2,
                                 int exp = 1200) {
    MatchmakingPlayer p;
    p.level = level;
    p.rating = rating;
    p.tier = tier;
    p.exp = exp;
    p.nickname = std::move(nick);
    p.educationComplete = true;
    // With a single filled slot the averaged power is that hero's own, which the tests read back
    // as CP 12 and WP 2.
    p.slots = {{true, 5, VantrelLab::Nivorn::RarityLevel::Epic, 2, VantrelLab::Nivorn::RarityLevel::Simple}};
    return p;
}

// Clients of one in-process relay, each with the persistent manager object and its interceptor, started
// on the main menu; every client reads its own profile.
class MatchmakingRig {
public:
    explicit MatchmakingRig(int count) : rig(count) {
        for (int i = 0; i < count; ++i) {
            players.emplace_back();
            // On runs the callable as client i, which is how the static calls inside reach that
            // client's state. It hands back the callable's result, hence the 0 where there is
            // nothing to return.
            rig.On(i, [&] {
                rig.App(i).GetLog().StartCapture();
                RegisterScenes(rig.App(i));
                SetRanks();
                rig.App(i).Scenes().LoadScene(Foundation::LevelLoader::kMainMenuScene);
                Engine::GameObject* go = Engine::GameObject::Create("MultiplayerManager");
                Engine::Object::DontDestroyOnLoad(go);
                go->AddComponent<NetworkMessageInterceptor>();
                auto* manager = go->AddComponent<MultiplayerManager>();
                manager->_mapToLoad = Maps();
                // The profile is looked up at each call, so tests can assign players[i] after the
                // rig is built. The callbacks hold `this`, so the rig must stay where it was
                // constructed.
                manager->playerSource = [this, i] { return players[i]; };
                MultiplayerManager::SetAnalytics({[this, i](int level) {
                                                      createRoomEvents.push_back({i, level});
                                                  },
                                                  [this, i] { tutorialEvents.push_back(i); }});
                return 0;
            });
        }
        rig.Step();
    }

    MultiplayerManager& Manager(int i) {
        return *rig.On(i, [] { return MultiplayerManager::Instance(); });
    }
    Net::NetworkClient& Client(int i) { return rig.Client(i); }
    void Request(int i, GameModeType mode) {
        rig.On(i, [&] {
            Manager(i).JoinToMapByMode(mode);
            return 0;
        });
    }
    // Steps every client until `done` holds, at most `frames` frames.
    template <class Pred>
    bool StepUntil(Pred done, int frames = 200) {
        // Testing before stepping means a condition that already holds costs no frame; the check
        // after the loop covers the last step.
        for (int f = 0; f < frames; ++f) {
            if (done()) return true;
            rig.Step();
        }
        return done();
    }
    bool Joined(int i) {
        return StepUntil([&] { return Manager(i).InRoom() && Client(i).InRoom(); });
    }
    std::string ActiveScene(int i) { return rig.App(i).Scenes().ActiveScene().Name(); }

    RoomRig rig;
    std::vector<std::optional<MatchmakingPlayer>> players;
    std::vector<std::pair<int, int>> createRoomEvents;
    std::vector<int> tutorialEvents;
};

}  // namespace Quornix::Testing
