/*
 * Puts several game clients into one arena match and gives tests short calls to drive and inspect
 * each of them. The constructor points every client at one in-process backend and loads the mob
 * catalogue; Start then joins them and waits until each has logged the arena's start, and
 * SpawnHeroes gives each a hero. The remaining calls run through On as a chosen client, because
 * the game's controllers are reached through statics. KillAll builds on LocalHero and Mobs.
 */
#pragma once
// Clients of the game's own composition in one arena, for the arena and creature suites.
#include <fstream>
#include <iterator>
#include <set>
#include <string_view>
#include <vector>

#include "ai/mobs/CrowSpawner.h"
#include "ai/mobs/DuckSpawner.h"
#include "ai/mobs/MobCommon.h"
#include "ai/mobs/MobRoundSpawnerController.h"
#include "arena/ArenaModeController.h"
#include "arena/ArenaUIController.h"
#include "arena/RescuedCharacters.h"
#include "backend/client/ServerSettings.h"
#include "battle/PlayerSpawner.h"
#include "data/ServerData.h"
#include "data/cache/VersionedCache.h"
#include "foundation/settings/RuntimeValues.h"
#include "foundation/start/CoroutineTicker.h"
#include "heroes/HeroGlobalDataComponent.h"
#include "heroes/PlayerLogicRoot.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/storage/Preferences.h"
#include "platform/net/Network.h"
#include "platform/net/NetworkView.h"
#include "tests/fixtures/backend/FakeBackend.h"
#include "tests/fixtures/room/RoomRig.h"
#include "tests/game/BattleJoin.h"

namespace Quornix::Testing {

using Arena::ArenaModeController;
using Arena::ArenaUIController;
using Arena::RescuedCharactersController;

// Seconds per step, so 20 steps make one second of game time.
inline constexpr double kFrame = 0.05;

// The fixed seed, applied to the clients as well, makes runs repeatable. The sink drops log
// output, while Logged still searches each client's own log.
inline RoomRigOptions QuietRoom() {
    RoomRigOptions options;
    options.seed = 11;
    options.seedClients = true;
    options.frame = kFrame;
    options.logSink = [](Engine::LogLevel, std::string_view) {};
    return options;
}

// Clients of the game's own composition in one arena: they join from the main menu, the handshake
// starts the arena on each, and each makes its own hero.
struct ArenaRoom {
    RoomRig rig;
    // Every client's backend, answered in-process.
    FakeBackend backend;
    // Both calls go through statics, so they run inside rig.On for the client they are meant for.
    explicit ArenaRoom(int clients) : rig(clients, QuietRoom()) {
        for (int i = 0; i < clients; ++i)
            rig.On(i, [&] {
                VantrelLab::Nivorn::Client::ServerSettings::SetCustomClient(backend.Direct());
                LoadMobCatalogue();
            });
    }
    // The creatures' records, as start-up leaves them cached: the fixture game data's mob catalogue.
    static void LoadMobCatalogue() {
        namespace Nv = VantrelLab::Nivorn;
        // The whole file is read into one string; a file that cannot be opened leaves it empty and
        // raises no error here.
        std::ifstream in(Engine::Application::Require().Settings().assetsFolder / "gamedata" / "mobs.json");
        const std::string json((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto& prefs = Engine::Preferences::Current();
        // The model's full name is the key for the records, and the same name with VERSION
        // appended is the key for their version.
        const std::string name(Nv::Mobs::MobItemModel::FullName);
        prefs.SetString(name, json);
        prefs.SetString(name + std::string(Data::VersionedCache::VERSION), "9.9");
        // Started only after both preferences are written, so the loader finds the records and
        // their version in place. It runs as a coroutine and may go on after this function
        // returns.
        Foundation::CoroutineTicker::Ensure().StartCoroutine(Data::ServerData::MobsLoader().LoadData());
    }

    template <class F>
    auto On(int i, F&& fn) {
        // Hands back whatever fn returns, which is how the accessors below pass out one client's
        // objects. They can be null, so Start and EndShown check before use.
        return rig.On(i, std::forward<F>(fn));
    }
    ArenaModeController* Mode(int i) {
        return On(i, [] { return ArenaModeController::ArenaInstance(); });
    }
    ArenaUIController* Hud(int i) {
        return On(i, [] { return ArenaUIController::Instance(); });
    }
    RescuedCharactersController* Rescued(int i) {
        return On(i, [] { return RescuedCharactersController::Instance(); });
    }
    AI::MobRoundSpawnerController* Spawner(int i) {
        return On(i, [] { return AI::MobRoundSpawnerController::Instance(); });
    }
    AI::CrowSpawner* Crows(int i) {
        return On(i, [] { return AI::CrowSpawner::Instance(); });
    }
    AI::DuckSpawner* Ducks(int i) {
        return On(i, [] { return AI::DuckSpawner::Instance(); });
    }
    // Clients whose log has shown the start message. A set, because the message stays in the log
    // and is found again on later steps.
    std::set<int> startedSeen;
    // With a first-round delay, the rounds wait that long (a test brings its creatures itself).
    bool Start(float firstRoundDelay = -1) {
        // Fails at once if the clients cannot all join, before any waiting.
        if (!JoinAll(rig, Battle::GameModeType::Arena,
                     std::vector<int>(static_cast<std::size_t>(rig.Count()), 1000), kFrame))
            return false;
        // Set after joining, when the controllers can exist, and before the wait below steps the
        // rounds on. Zero counts as a delay; only a negative value keeps the game's own.
        if (firstRoundDelay >= 0)
            for (int i = 0; i < rig.Count(); ++i)
                if (ArenaModeController* mode = Mode(i)) mode->DelayBetweenRounds = firstRoundDelay;
        // At most 1200 steps, 60 seconds at 0.05 each, and fewer once every client has been seen.
        for (int f = 0; f < 1200 && static_cast<int>(startedSeen.size()) < rig.Count(); ++f) {
            rig.Step();
            for (int i = 0; i < rig.Count(); ++i)
                if (Logged(i, "[Arena] the arena starts")) startedSeen.insert(i);
        }
        return static_cast<int>(startedSeen.size()) == rig.Count();
    }
    bool Logged(int i, std::string_view text) { return rig.App(i).GetLog().Contains(text); }
    void SpawnHeroes() {
        // Every client creates its hero before the rig settles, so the heroes reach the other
        // clients together.
        for (int i = 0; i < rig.Count(); ++i)
            On(i, [] { Battle::PlayerSpawner::Instance()->CreatePlayer(7, 3, 5, 2); });
        rig.Settle();
    }
    Heroes::PlayerLogicRoot* LocalHero(int i) {
        // A client also holds copies of the other players' heroes, so ownership of the network
        // view picks its own. The result is null before SpawnHeroes and while the hero is gone.
        return On(i, [] {
            for (auto* hero : Engine::GameObject::FindObjectsOfType<Heroes::PlayerLogicRoot>())
                if (auto* view = hero->GetComponent<Net::NetworkView>(); view && view->IsMine()) return hero;
            // The cast keeps the lambda's return type the same as in the loop; a bare nullptr
            // would not match.
            return static_cast<Heroes::PlayerLogicRoot*>(nullptr);
        });
    }
    std::vector<AI::MobCommon*> Mobs(int i) {
        return On(i, [] {
            std::vector<AI::MobCommon*> alive;
            // Set up for a life and not dead: parked and stocked creatures are not in play.
            for (auto* mob : Engine::GameObject::FindObjectsOfType<AI::MobCommon>())
                if (mob->isInit && !mob->IsDead()) alive.push_back(mob);
            return alive;
        });
    }
    // Client i's hero hits every living creature it sees once, hard.
    int KillAll(int i) {
        Heroes::PlayerLogicRoot* hero = LocalHero(i);
        if (!hero) return 0;
        // Copied once before the hits, so each creature is struck with the same hero data.
        const Heroes::HeroGlobalData source =
            On(i, [&] { return hero->GetComponent<Heroes::HeroGlobalDataComponent>()->Data(); });
        int hits = 0;
        // Mobs returns a list made up front, so creatures that die or appear during the hits do
        // not disturb the loop.
        for (AI::MobCommon* mob : Mobs(i)) {
            On(i,
               [&] { mob->Damage(AI::MobHealthLogic::MaxDamage, 5, mob->transform()->Position(), source); });
            ++hits;
        }
        // Counts hits dealt, not deaths, and is 0 when the client has no hero or sees no living
        // creature.
        return hits;
    }
    bool EndShown(int i) {
        // False as well when the HUD or its end view does not exist yet, so it can be polled from
        // the first step.
        ArenaUIController* hud = Hud(i);
        return hud && hud->_endGameUI && hud->_endGameUI->ActiveSelf();
    }
};

}  // namespace Quornix::Testing
