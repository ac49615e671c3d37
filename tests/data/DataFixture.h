/*
 * Gives each test a complete client that talks to a backend in the same process. FakeBackend
 * answers a request inside Send from a table of bodies by route, and keeps a record that tests
 * count afterwards. DataFixture creates the data folder, the backend and its default replies, and
 * then the application, which it connects to that backend. Replies and stored files are kept when
 * Start replaces the application, so a test can play through a second launch. The free functions
 * build the version lists that these replies carry.
 */
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>
#include <chrono>
#include <thread>

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "backend/client/ServerSettings.h"
#include "backend/client/transport/INivornClient.h"
#include "backend/records/Records.h"
#include "foundation/start/CoroutineTicker.h"
#include "foundation/start/GameStartStep.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/storage/Preferences.h"

namespace QuornixTest {

using namespace Quornix;
namespace Nv = VantrelLab::Nivorn;

// A backend in the test's own process: answers each route at once from a table, records every request,
// and fails the routes (or the n-th call of a route) it is told to.
class FakeBackend : public Nv::Client::Transport::INivornClient {
public:
    // The callback runs before Send returns, on the caller's thread, so a caller must be ready for
    // its reply while it is still sending. The request's payload is ignored: the route alone
    // selects the answer.
    void Send(std::string_view action, const std::string&,
              std::function<void(Nv::Client::Transport::NivornResult)> callback) override {
        const std::string route(action);
        std::string body;
        bool fail = false;
        {
            // The lock covers only the record and the choice of answer. The callback runs after it
            // is released, because a callback may send the next request, and locking this mutex
            // twice on one thread would deadlock.
            std::lock_guard lock(mutex);
            requests.push_back(route);
            // A new route starts at 0, so its first call is number 1. With failNth at 2, the first
            // call succeeds, the second fails and the third succeeds again.
            const int call = ++calls[route];
            const auto nth = failNth.find(route);
            // A route without a reply fails in the same way as a refused one, so a test that
            // forgets a reply sees a connection error and not an empty body.
            fail = failing.count(route) > 0 || (nth != failNth.end() && nth->second == call) ||
                   !replies.count(route);
            // The lookup with [] can't add an empty entry here, since a route missing from the
            // table has already been marked as failing.
            if (!fail) body = replies[route];
        }
        if (fail) {
            Nv::Client::Transport::NivornResult::Exchange exchange;
            exchange.error = Nv::Client::ErrorInfo{"HttpRequestException", "connection refused"};
            callback(Nv::Client::Transport::NivornResult(std::move(exchange)));
        } else {
            callback(Nv::Client::Transport::NivornResult(body, 200, "OK", std::nullopt));
        }
    }

    // Counts requests as sent, including those that failed, because Send records the route before
    // it decides on the answer.
    int Count(const std::string& route) const {
        std::lock_guard lock(mutex);
        int n = 0;
        for (const auto& r : requests) n += r == route;
        return n;
    }
    std::size_t Total() const {
        std::lock_guard lock(mutex);
        return requests.size();
    }
    // Forgets the requests made so far and restarts the call numbers that failNth is compared
    // with. Replies and the routes set to fail stay as they are.
    void Clear() {
        std::lock_guard lock(mutex);
        requests.clear();
        calls.clear();
    }

    std::map<std::string, std::string> replies;
    std::set<std::string> failing;
    std::map<std::string, int> failNth;

private:
    mutable std::mutex mutex;
    std::vector<std::string> requests;
    std::map<std::string, int> calls;
};

inline constexpr const char* CatalogueRoutes[] = {"WeaponPlayer/GetItems", "CharactersPlayer/GetItems",
                                                  "TicketsPlayer/GetPrices", "ChestsPlayer/GetChests",
                                                  "MobsPlayer/GetMobs"};

// Version list of the given entries (full name -> version) and a Root.
inline std::string VersionsJson(const std::map<std::string, Nv::VersionValue>& entries,
                                Nv::VersionValue root = *Nv::VersionValue::Make(1, 0, 0, 1)) {
    Nv::RecordList<Nv::Versions::VersionDataModel> models;
    // The root goes in as an ordinary entry named "Root", ahead of the others. The map must
    // therefore not hold that name itself, or the list would carry two roots.
    models.push_back(std::make_shared<Nv::Versions::VersionDataModel>("Root", root, Nv::DateTime()));
    for (const auto& [key, version] : entries)
        models.push_back(std::make_shared<Nv::Versions::VersionDataModel>(key, version, Nv::DateTime()));
    return Nv::WriteJson(Nv::Versions::AllVersionsResponseData(models));
}

inline Nv::VersionValue V(int a, int b, int c, int d) {
    // Make's result is dereferenced without a check, so pass only parts that it accepts.
    return *Nv::VersionValue::Make(a, b, c, d);
}

// One client application over a data folder that outlives it, so a test can start the client again.
class DataFixture : public ::testing::Test {
protected:
    // Runs before a derived SetUp, which can therefore change replies and use the application
    // straight away. The order matters: DefaultReplies writes into the backend, and Start hands
    // that backend to the client.
    DataFixture() {
        // The process id too: suites run as parallel processes whose heaps can hand out the same address.
        folder = std::filesystem::temp_directory_path() /
                 ("quornix-data-" + std::to_string(::getpid()) + "-" +
                  std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        std::filesystem::create_directories(folder);
        backend = std::make_shared<FakeBackend>();
        DefaultReplies();
        Start();
    }
    ~DataFixture() override {
        // The scope refers to the application and so goes first. Both are released by hand because
        // members are destroyed only after this body, when the folder would already have been
        // removed under a live application.
        scope.reset();
        app.reset();
        std::error_code ignored;
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor.
        std::filesystem::remove_all(folder, ignored);
    }

    // A fresh start of the client on the same data folder and backend.
    void Start() {
        scope.reset();
        // Releasing the old application first keeps two from existing over one folder; assigning
        // the new one directly would build it before destroying the old.
        app.reset();
        Engine::ApplicationSettings settings;
        settings.dataFolder = folder;
        app = std::make_unique<Engine::Application>(settings);
        scope = std::make_unique<Engine::Application::Scope>(*app);
        // Capture begins again with each start, so LogHas in a restarted client looks at the log
        // of the new application.
        app->GetLog().StartCapture();
        Foundation::CoroutineTicker::Ensure();
        Nv::Client::ServerSettings::SetCustomClient(backend);
    }

    // Fills in enough for a plain load to succeed: lists may be empty, while settings need an
    // object. The texts and the maintenance time have no default, so those requests fail until a
    // test supplies a reply.
    void DefaultReplies() {
        auto& r = backend->replies;
        r["VersionsPlayer/GetAllVersions"] = VersionsJson(DefaultVersions());
        r["WeaponPlayer/GetItems"] =
            R"([{"Id":"00000000-0000-0000-0000-000000000005","ClientScriptId":"1005","Name":"Uzi"}])";
        r["CharactersPlayer/GetItems"] =
            R"([{"Id":"00000000-0000-0000-0000-000000000100","ClientScriptId":"0","Name":"Fatcop"}])";
        for (const char* route : {"TicketsPlayer/GetPrices", "ChestsPlayer/GetChests", "MobsPlayer/GetMobs",
                                  "AdvertisingPlayer/GetAllAds", "ProgressLevelsPlayer/GetRanks",
                                  "ProgressLevelsPlayer/GetLevels", "EconomicsPlayer/GetProducts",
                                  "OfferPlayer/GetAllOffers", "AdvertisingPlayer/GetAllViews"})
            r[route] = "[]";
        r["ProgressLevelsPlayer/GetTiers"] = R"([{"Id":"00000000-0000-0000-0000-000000000001","Number":1}])";
        r["ProgressLevelsPlayer/GetRanksSettings"] = R"({"RankUpGemsPerExp":0.5})";
        r["EconomicsPlayer/StoreRatingRewardSettings"] = R"({"GemReward":25})";
        r["NicksPlayer/GetSettings"] = R"({"ChangeNickPrice":100})";
        r["ChestsPlayer/GetSettings"] = R"({"CostPerMinute":2.5})";
        r["BattlesPlayer/GetSettings"] =
            R"({"VictoryForSpecialRewardCount":3,"Victory":{"AddChest":true},"Defeat":{"AddChest":false}})";
        r["CensurePlayer/GetSettings"] = R"({"Words":"bad, worse"})";
        r["NicksPlayer/GetAllNicks"] = R"([{"Name":"Zorg"},{"Name":"Blip"}])";
        r["TimePlayer/GetServerTime"] = R"({"Value":"2026-01-01T00:01:30"})";
        r["PermissionsPlayer/GetSettings"] = R"({"AllowClientVersion":"1.0.0"})";
    }

    // Each table is at 1.0.0.1. The texts have no entry, so a test that needs a server version for
    // them has to add one to the returned copy.
    static std::map<std::string, Nv::VersionValue> DefaultVersions() {
        std::map<std::string, Nv::VersionValue> v;
        for (auto name :
             {Nv::Characters::CharacterItemModel::FullName, Nv::Weapons::WeaponItemModel::FullName,
              Nv::Chests::ChestItemModel::FullName, Nv::Mobs::MobItemModel::FullName,
              Nv::Tickets::TicketPriceModel::FullName, Nv::Advertising::AdvertisingItemModel::FullName,
              Nv::Progress::ProgressRankModel::FullName, Nv::Progress::ProgressLevelModel::FullName,
              Nv::Progress::ProgressTierModel::FullName, Nv::Economics::EconomicsProductModel::FullName,
              Nv::Offers::OfferModel::FullName})
            v[std::string(name)] = V(1, 0, 0, 1);
        return v;
    }

    template <class T>
    T* Add(const std::string& name = "Object") {
        return Engine::GameObject::Create(name)->AddComponent<T>();
    }

    // Runs one start-up step as the runner would, waiting for replies from a real server's threads (at most
    // 20 s of wall time: the replies come in real time).
    template <class Step>
    Foundation::GameStartStep::State RunOverServer(const std::string& name) {
        auto* step = Add<Step>(name);
        step->ProcessStep();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (step->state == Foundation::GameStartStep::State::IN_PROGRESS &&
               std::chrono::steady_clock::now() < deadline) {
            // A step of zero seconds lets the frame handle replies without moving game time, so a
            // slow server can't make game timers run out.
            app->Step(0.0);
            std::this_thread::yield();
        }
        // After the deadline this is still IN_PROGRESS, so a caller that expects SUCCESS fails
        // instead of hanging.
        return step->state;
    }

    // Steps frames until the predicate holds (at most `frames`).
    template <class Pred>
    bool StepUntil(Pred pred, int frames = 50) {
        // The predicate is tested before each frame, so no frame runs if it already holds. It is
        // asked once more for the result and should have no side effects. The default of 50 frames
        // covers 50 * 0.02 = 1 second of game time.
        for (int i = 0; i < frames && !pred(); ++i) app->Step(0.02);
        return pred();
    }

    // Looked up on each call because Start replaces the application; a reference kept across a
    // restart would point into the destroyed one.
    Engine::Preferences& Prefs() { return Engine::Preferences::Of(*app); }
    bool LogHas(std::string_view fragment) { return app->GetLog().Contains(fragment); }

    std::filesystem::path folder;
    std::shared_ptr<FakeBackend> backend;
    std::unique_ptr<Engine::Application> app;
    // Declared after the application it refers to, so that it would also be destroyed before it by
    // the language's own order.
    std::unique_ptr<Engine::Application::Scope> scope;
};

}  // namespace QuornixTest
