#pragma once
// Clients of the game's own composition meeting in one escort room, stepped together.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/game/SceneSetup.h"
#include "battle/LevelController.h"
#include "battle/PlayerSpawner.h"
#include "battle/escort/EscortModeController.h"
#include "battle/escort/KrabController.h"
#include "battle/escort/SplineManager.h"
#include "battle/net/MultiplayerManager.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Scene.h"
#include "platform/net/Network.h"
#include "platform/net/NetworkView.h"
#include "tests/fixtures/room/RoomRig.h"

namespace Quornix::Testing {

using Battle::EscortModeController;
using Battle::KrabController;
using State = EscortModeController::EscortGameState;

inline constexpr double kFrame = 0.05;

inline RoomRigOptions QuietRoom(std::uint64_t seed) {
    RoomRigOptions options;
    options.seed = seed;
    options.seedClients = true;
    options.frame = kFrame;
    options.logSink = [](Engine::LogLevel, std::string_view) {};
    return options;
}

// A quiet room over a link of 200 ms each way that loses one packet in ten.
inline RoomRigOptions SlowLossyRoom(std::uint64_t seed) {
    RoomRigOptions options = QuietRoom(seed);
    options.link.latencyMs = 200;
    options.link.lossRate = 0.1;
    return options;
}

// Clients of the game's own composition that ask their managers for an escort battle one after the
// other, so the first makes the room and the others find it; the round's handshake then runs as in play.
struct EscortRoom {
    RoomRig rig;
    explicit EscortRoom(int clients, std::uint64_t seed = 7) : rig(clients, QuietRoom(seed)) {}
    EscortRoom(int clients, const RoomRigOptions& options) : rig(clients, options) {}

    template <class F>
    auto On(int i, F&& fn) {
        return rig.On(i, std::forward<F>(fn));
    }
    EscortModeController* Mode(int i) {
        return On(i, [] { return EscortModeController::EscortInstance(); });
    }
    KrabController* Crab(int i) {
        return On(i, [] { return KrabController::Instance(); });
    }
    std::string SceneName(int i) {
        return On(i, [&] { return rig.App(i).Scenes().ActiveScene().Name(); });
    }
    bool IsMaster(int i) { return rig.Client(i).IsMasterClient(); }
    float SplineLength(Battle::SplineType type) {
        return On(0, [type] {
            Engine::Spline* s = nullptr;
            Battle::SplineManager::Instance()->GetSpline(type, s);
            return s ? s->Length() : 0.0f;
        });
    }
    // Frames until the crab has rolled to the start of its track.
    bool CrabAtStart() {
        KrabController* crab = Crab(0);
        for (int f = 0; f < 400 && !crab->IsSetOnStart; ++f) rig.Step();
        return crab->IsSetOnStart;
    }
    int Team(int i) {
        auto p = rig.Client(i).LocalPlayer();
        return p ? p->Get<std::int32_t>("Team").value_or(0) : 0;
    }
    bool Logged(int i, std::string_view text) { return rig.App(i).GetLog().Contains(text); }

    // Run on each client before it joins; and the slots its player brings to matchmaking.
    std::function<void(int client)> beforeJoin;
    std::vector<Battle::MatchmakingPlayer::Slot> slots;

    bool Join(int i, int rating) {
        return On(i, [&] {
            Engine::Application& app = rig.App(i);
            app.GetLog().StartCapture();
            if (beforeJoin) beforeJoin(i);
            Game::SceneSetup::Register(app);
            app.Scenes().LoadScene(Game::SceneSetup::kMainMenuScene);
            app.Step(kFrame);
            Battle::MultiplayerManager* manager = Battle::MultiplayerManager::Instance();
            if (!manager) return false;
            manager->playerSource = [i, rating, slots = slots] {
                Battle::MatchmakingPlayer player;
                player.level = 9;
                player.exp = 1000;
                player.tier = 1;
                player.rating = rating;
                player.nickname = "P" + std::to_string(i);
                player.educationComplete = true;
                player.slots = slots;
                return std::optional<Battle::MatchmakingPlayer>(player);
            };
            manager->JoinToMapByMode(Battle::GameModeType::Escort);
            return true;
        });
    }
    // Every client in the battle scene and the round started on each.
    bool Start(const std::vector<int>& ratings) {
        for (int i = 0; i < rig.Count(); ++i) {
            if (!Join(i, ratings[static_cast<std::size_t>(i)])) return false;
            for (int f = 0; f < 400 && !On(i, [] { return Battle::LevelController::Instance() != nullptr; });
                 ++f)
                rig.Step();
        }
        for (int f = 0; f < 1200 && !AllStarted(); ++f) rig.Step();
        return AllStarted();
    }
    bool AllStarted() {
        for (int i = 0; i < rig.Count(); ++i) {
            EscortModeController* mode = Mode(i);
            if (!mode || !mode->IsGameStart()) return false;
        }
        return true;
    }
    // Each client makes its own hero.
    void SpawnHeroes() {
        for (int i = 0; i < rig.Count(); ++i)
            On(i, [] { Battle::PlayerSpawner::Instance()->CreatePlayer(7, 3, 5, 2); });
        rig.Settle();
    }
    std::map<int, Engine::Ref<Engine::GameObject>> heroes;
    Engine::GameObject* LocalHero(int i) {
        if (Engine::GameObject* kept = heroes[i].Get()) return kept;
        heroes[i] = On(i, [] {
            for (auto* view : Engine::GameObject::FindObjectsOfType<Net::NetworkView>())
                if (view->IsMine() && !view->IsSceneView() && view->gameObject()->CompareTag("Player"))
                    return view->gameObject();
            return static_cast<Engine::GameObject*>(nullptr);
        });
        return heroes[i].Get();
    }
    // Owners keep their heroes where `place` says (none: where they are), then every client steps.
    void Play(int frames, const std::function<std::optional<Engine::Vector3>(int client)>& place) {
        for (int f = 0; f < frames; ++f) {
            for (int i = 0; i < rig.Count(); ++i) {
                Engine::GameObject* hero = LocalHero(i);
                if (!hero) continue;
                if (auto at = place(i)) On(i, [&] { hero->transform()->SetPosition(*at); });
            }
            rig.Step();
        }
    }
};

inline Engine::Vector3 NextTo(KrabController* crab) {
    return crab->transform()->Position() + Engine::Vector3(1, 0, 1);
}

}  // namespace Quornix::Testing
