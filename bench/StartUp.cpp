// Time from the start of the game-data steps to the main-menu scene: a cold start (every catalogue and
// table downloaded and decoded) against a warm one (everything read from the versioned cache). The
// backend is the fake backend on loopback, serving a catalogue of realistic size.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "backend/client/ServerSettings.h"
#include "backend/records/Records.h"
#include "data/GameDataSettings.h"
#include "data/GameVersionCheck.h"
#include "data/LocalizationVersionCheck.h"
#include "data/ServerConnectStep.h"
#include "data/ServerDataLoadStep.h"
#include "foundation/start/CoroutineTicker.h"
#include "foundation/start/StartupSettings.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Scene.h"
#include "tests/fixtures/backend/FakeBackend.h"
#include "tests/fixtures/data/StartStep.h"

namespace {

using namespace Quornix;
namespace Nv = VantrelLab::Nivorn;
using State = Foundation::GameStartStep::State;

// Puts n in the last twelve digits of the Guid, so GuidOf(44) ends in 000000000044. The fixed part
// has 24 characters and the padded number 12, which with the closing zero byte fills the 37 of the
// buffer. n must not be negative: the sign would take a digit's place, and the result of Parse is
// used without a check.
Nv::Guid GuidOf(int n) {
    char text[37];
    std::snprintf(text, sizeof text, "00000000-0000-0000-0000-%012d", n);
    return *Nv::Guid::Parse(text);
}

// Builds the reply body of each route. The weapons, heroes, prices and versions are real records
// written with WriteJson, so their JSON follows the record types; the other bodies are short
// literals.
std::map<std::string, std::string> Replies() {
    std::map<std::string, std::string> r;
    Nv::RecordList<Nv::Weapons::WeaponItemModel> weapons;
    for (int w = 1; w <= 44; ++w) {
        auto item = std::make_shared<Nv::Weapons::WeaponItemModel>();
        // The id ranges are kept apart: weapons take 1 to 44, heroes 500 to 517, prices 901 to 920
        // and weapon levels 10100 to 14409.
        item->Id = GuidOf(w);
        item->ClientScriptId = std::to_string(1000 + w);
        item->Name = "Weapon " + std::to_string(w);
        // Levels is empty until emplace gives it a list; the pushes below need that list.
        item->Levels.emplace();
        for (int l = 0; l < 10; ++l) {
            auto row = std::make_shared<Nv::Weapons::WeaponLevelModel>();
            // A hundred numbers per weapon leave room for its ten levels: weapon 1 has 10100 to
            // 10109, weapon 2 starts at 10200.
            row->Id = GuidOf(10000 + w * 100 + l);
            row->LevelNumber = l;
            row->Damage = 10.0f + static_cast<float>(l);
            item->Levels->push_back(row);
        }
        weapons.push_back(item);
    }
    Nv::RecordList<Nv::Characters::CharacterItemModel> heroes;
    for (int h = 0; h < 18; ++h) {
        auto item = std::make_shared<Nv::Characters::CharacterItemModel>();
        item->Id = GuidOf(500 + h);
        item->ClientScriptId = std::to_string(h);
        item->Levels.emplace();
        for (int l = 0; l < 10; ++l) {
            auto row = std::make_shared<Nv::Characters::CharacterLevelModel>();
            row->LevelNumber = l;
            row->CharacterHP = 100 + 10 * l;
            item->Levels->push_back(row);
        }
        item->AvailableWeapons.emplace();
        // Four weapons in a row per hero, starting one further on for each hero and again from 1
        // after ten: hero 0 gets 1 to 4, hero 9 gets 10 to 13, hero 10 gets 1 to 4. The numbers
        // stay within 1 to 44, so each relation points at a weapon listed above.
        for (int w = 1; w <= 4; ++w)
            item->AvailableWeapons->push_back(
                std::make_shared<Nv::Characters::CharacterWeaponRelation>(item->Id, GuidOf(w + h % 10)));
        heroes.push_back(item);
    }
    Nv::RecordList<Nv::Tickets::TicketPriceModel> prices;
    // Twenty levels by three rarities make 60 rows. The three rows of a level share one Guid and
    // the same amounts, for example 150 and 6 at level 3.
    for (int l = 1; l <= 20; ++l)
        for (auto rarity : {Nv::RarityLevel::Simple, Nv::RarityLevel::Middle, Nv::RarityLevel::Epic})
            prices.push_back(
                std::make_shared<Nv::Tickets::TicketPriceModel>(GuidOf(900 + l), l, rarity, l * 50, l * 2));
    r["WeaponPlayer/GetItems"] = Nv::WriteJson(weapons);
    r["CharactersPlayer/GetItems"] = Nv::WriteJson(heroes);
    r["TicketsPlayer/GetPrices"] = Nv::WriteJson(prices);
    // These routes answer with a valid list without rows. A route left out of the map would get
    // the 404 of Backend instead.
    for (const char* route :
         {"ChestsPlayer/GetChests", "MobsPlayer/GetMobs", "AdvertisingPlayer/GetAllAds",
          "ProgressLevelsPlayer/GetRanks", "ProgressLevelsPlayer/GetLevels", "ProgressLevelsPlayer/GetTiers",
          "EconomicsPlayer/GetProducts", "OfferPlayer/GetAllOffers", "AdvertisingPlayer/GetAllViews",
          "NicksPlayer/GetAllNicks"})
        r[route] = "[]";
    // The settings routes answer with one object rather than a list, here without any fields.
    for (const char* route :
         {"ProgressLevelsPlayer/GetRanksSettings", "EconomicsPlayer/StoreRatingRewardSettings",
          "NicksPlayer/GetSettings", "ChestsPlayer/GetSettings", "BattlesPlayer/GetSettings",
          "CensurePlayer/GetSettings"})
        r[route] = "{}";
    r["TimePlayer/GetServerTime"] = R"({"Value":"2026-01-01T00:00:00"})";
    r["PermissionsPlayer/GetSettings"] = R"({"AllowClientVersion":"1.0"})";
    Nv::RecordList<Nv::Versions::VersionDataModel> models;
    const auto v = *Nv::VersionValue::Make(1, 0, 0, 1);
    for (auto name :
         {"Root", "VantrelLab.Nivorn.Characters.CharacterItemModel",
          "VantrelLab.Nivorn.Weapons.WeaponItemModel", "VantrelLab.Nivorn.Chests.ChestItemModel",
          "VantrelLab.Nivorn.Mobs.MobItemModel", "VantrelLab.Nivorn.Tickets.TicketPriceModel",
          "VantrelLab.Nivorn.Advertising.AdvertisingItemModel",
          "VantrelLab.Nivorn.Progress.ProgressRankModel", "VantrelLab.Nivorn.Progress.ProgressLevelModel",
          "VantrelLab.Nivorn.Progress.ProgressTierModel", "VantrelLab.Nivorn.Economics.EconomicsProductModel",
          "VantrelLab.Nivorn.Offers.OfferModel"})
        models.push_back(std::make_shared<Nv::Versions::VersionDataModel>(name, v, Nv::DateTime()));
    r["VersionsPlayer/GetAllVersions"] = Nv::WriteJson(Nv::Versions::AllVersionsResponseData(models));
    return r;
}

// The catalogue on the fake backend; a route it does not know is not found.
std::unique_ptr<Testing::FakeBackend> Backend() {
    auto backend = std::make_unique<Testing::FakeBackend>();
    // The map from Replies lives until the loop ends, and its bodies, unlike its keys, are not
    // const, so each body can be moved out rather than copied.
    for (auto& [route, body] : Replies()) backend->On(route, std::move(body));
    backend->Fallback(Testing::FakeBackend::Answer(404, ""));
    return backend;
}

// Runs one step to its end; any final state other than SUCCESS counts as a failure.
template <class Step>
bool Run(Engine::Application& app) {
    return Testing::RunStartStep<Step>(app) == State::SUCCESS;
}

// One start of the client on `folder`, through the game-data steps to the main-menu scene.
bool StartUp(const Testing::FakeBackend& backend, const std::filesystem::path& folder) {
    // Each start gets a new Application, and `folder` is what hands the files of one start to the
    // next.
    Engine::ApplicationSettings settings;
    settings.dataFolder = folder;
    Engine::Application app(settings);
    // Ensure and Current below are called without an application, so the scope has to be open
    // before them. Being declared after app, it also closes before app is destroyed.
    Engine::Application::Scope scope(app);
    // Log lines are dropped, so writing them out adds nothing to the measured time.
    app.GetLog().SetSink([](Engine::LogLevel, std::string_view) {});
    // The scene is registered with nothing in it, so the time covers reaching the menu, not
    // building it. The index 2 must agree with LoadScene and the check at the end.
    app.Scenes().Register(2, "MainMenu", [](Engine::Scene&) {});
    Foundation::CoroutineTicker::Ensure();
    Foundation::StartupSettings::Current().backendAddress = backend.Base();
    // The steps run in this order, and && stops at the first that fails, so a later step never
    // runs on missing results.
    const bool ok = Run<Data::ServerConnectStep>(app) && Run<Data::GameVersionCheck>(app) &&
                    Run<Data::ServerDataLoadStep>(app) && Run<Data::LocalizationVersionCheck>(app);
    // The scene loads even after a failed step, which is why the result needs both ok and the
    // scene index.
    app.Scenes().LoadScene(2);
    return ok && app.Scenes().ActiveScene().BuildIndex() == 2;
}

// Deletes what an earlier run left under this name and returns an empty folder; a file system
// error is thrown.
std::filesystem::path Folder(const char* name) {
    auto folder = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

void BM_ColdStartUp(benchmark::State& state) {
    const auto backend = Backend();
    for (auto _ : state) {
        // Emptying the folder is kept out of the measured time, and doing it in each iteration is
        // what makes every start cold.
        state.PauseTiming();
        const auto folder = Folder("quornix-bench-cold");
        state.ResumeTiming();
        if (!StartUp(*backend, folder)) state.SkipWithError("start-up did not reach the main menu");
    }
}
BENCHMARK(BM_ColdStartUp)->Unit(benchmark::kMillisecond);

void BM_WarmStartUp(benchmark::State& state) {
    const auto backend = Backend();
    const auto folder = Folder("quornix-bench-warm");
    // Fills the cache before the loop, where the time is not yet counted. If this fails, the error
    // set here keeps the loop from running.
    if (!StartUp(*backend, folder)) state.SkipWithError("the priming start-up failed");
    // The folder is not cleared between iterations, so each start reads what the earlier ones
    // stored.
    for (auto _ : state)
        if (!StartUp(*backend, folder)) state.SkipWithError("start-up did not reach the main menu");
}
BENCHMARK(BM_WarmStartUp)->Unit(benchmark::kMillisecond);

}  // namespace
