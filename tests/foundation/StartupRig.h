/*
 * Gives start-up tests a whole client to drive by hand, with its backend on the same machine. A
 * test sets up what it needs, calls StartClient, moves game time on with Seconds or StepUntil, and
 * then looks at the steps, the log, the requests or the active scene. Handlers run on another
 * thread than the test, which is why HeldRoute guards its state with a mutex. Game time advances
 * by kFrame per step and is not tied to real time, so StepUntil keeps a limit for each.
 */
#pragma once
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "foundation/scenes/SceneSetup.h"
#include "foundation/settings/PlayerPrefsController.h"
#include "foundation/start/GameStartController.h"
#include "foundation/start/StartupSettings.h"
#include "platform/engine/AppServices.h"
#include "platform/engine/Application.h"
#include "platform/engine/Scene.h"
#include "platform/services/InAppPurchasing.h"
#include "tests/backend/LoopbackServer.h"

namespace QuornixTests {

using namespace Quornix;

// Game seconds per stepped frame; 50 frames make one second.
constexpr double kFrame = 0.02;

// A route that holds its reply until released, so a test can act while the client waits for it.
class HeldRoute {
public:
    // The returned handler keeps its own copy of the reply but only a pointer to this object, so
    // the object has to stay alive as long as the route may be called. The handler blocks its
    // thread, which therefore must not be the one that calls Release.
    LoopbackServer::Handler Handler(LoopbackServer::Reply reply) {
        return [this, reply](const LoopbackServer::Request&) {
            std::unique_lock lock(mutex);
            ++arrived;
            cv.notify_all();
            // Waiting gives up the mutex, so Arrived and Release can take it meanwhile. The
            // condition covers spurious wake-ups, and also a Release that came before the request:
            // the reply then goes out at once.
            cv.wait(lock, [this] { return released; });
            return reply;
        };
    }
    // Wakes all the handlers now waiting. The flag is not set back, so later requests are answered
    // without a wait.
    void Release() {
        std::lock_guard lock(mutex);
        released = true;
        cv.notify_all();
    }
    int Arrived() {
        std::lock_guard lock(mutex);
        return arrived;
    }

private:
    std::mutex mutex;
    std::condition_variable cv;
    bool released = false;
    int arrived = 0;
};

// One client with the client's scenes, a loopback backend that answers every start-up route, and host
// lookups answered without DNS.
class StartupRig : public ::testing::Test {
protected:
    StartupRig() : scope(app) {
        // Capture starts before the rest of the set-up, so LogCount also sees lines logged during
        // it.
        app.GetLog().StartCapture();
        app.Services().SetHostLookupOverride(Engine::HostLookup::Resolved);
        Services::InAppPurchasing::Current().SetCatalogue({{"gems1", 0.99, "0.99", "USD", "Gems", "", true}});
        // The server member already exists when this body runs, so its address is known here,
        // before a scene is loaded and the client sends its first request.
        Foundation::StartupSettings::Current().backendAddress = server.Base();
        Foundation::SceneSetup::Register(app);
        // The reply is fixed text, so the server time does not advance however long a test runs.
        server.On("/TimePlayer/GetServerTime",
                  LoopbackServer::Answer(200, R"({"Value":"2026-01-01T00:00:00Z"})"));
        server.On("/ProfilesPlayer/GetCurrentProfile", LoopbackServer::Answer(200, R"({"IsBanned":false})"));
        server.On("/VersionsPlayer/GetAllVersions", LoopbackServer::Answer(200, "{}"));
        server.On("/AdvertisingPlayer/GetSettings", LoopbackServer::Answer(200, "{}"));
        // The game-data routes whose replies are lists.
        for (const char* route :
             {"/WeaponPlayer/GetItems", "/CharactersPlayer/GetItems", "/TicketsPlayer/GetPrices",
              "/ChestsPlayer/GetChests", "/MobsPlayer/GetMobs", "/AdvertisingPlayer/GetAllAds",
              "/ProgressLevelsPlayer/GetRanks", "/ProgressLevelsPlayer/GetLevels",
              "/ProgressLevelsPlayer/GetTiers", "/EconomicsPlayer/GetProducts", "/OfferPlayer/GetAllOffers",
              "/NicksPlayer/GetAllNicks", "/AdvertisingPlayer/GetAllViews"})
            server.On(route, LoopbackServer::Answer(200, "[]"));
        server.On("/PermissionsPlayer/GetSettings",
                  LoopbackServer::Answer(200, R"({"AllowClientVersion":"1.0"})"));
        // Step 4: a device account with one profile, and an empty inventory.
        server.On("/NativeAuth/CheckAccount", LoopbackServer::Answer(200, R"({"Value":true})"));
        server.On("/NativeAuth/Login",
                  LoopbackServer::Answer(200, R"({"AccountId":"0f0f0f0f-0000-0000-0000-000000000001"})",
                                         {"session=rig; path=/"}));
        for (const char* route :
             {"/NativeAuth/Logoff", "/GoogleAuth/Logoff", "/ProfilesPlayer/SetCurrentProfile",
              "/TutorialPlayer/GetProfileTutorialProgress"})
            server.On(route, LoopbackServer::Answer(200, "{}"));
        server.On(
            "/ProfilesPlayer/GetProfiles",
            LoopbackServer::Answer(200, R"([{"Id":"0f0f0f0f-0000-0000-0000-000000000002","Level":0}])"));
        for (const char* route : {"/SlotsPlayer/GetSlotCharacters", "/CharactersPlayer/GetProperties",
                                  "/WeaponPlayer/GetProperties", "/TicketsPlayer/GetCharacterProperties",
                                  "/TicketsPlayer/GetWeaponProperties",
                                  "/BoostersPlayer/GetCharacterProperties", "/ChestsPlayer/GetProperties"})
            server.On(route, LoopbackServer::Answer(200, "[]"));
    }

    void AcceptTerms() {
        Foundation::PlayerPrefsController::SetKey(Foundation::PlayerPrefsController::ACCEPT_PRIVACY_POLICY);
    }
    void StartClient() { app.Scenes().LoadScene(Foundation::SceneSetup::kStartScene); }
    Foundation::GameStartController* Runner() { return Foundation::GameStartController::Instance(); }
    // Needs a live controller, so the start scene must have been loaded. An index outside the list
    // throws from at(), a negative one too, because the cast turns it into a huge number.
    Foundation::GameStartStep* StepAt(int index) {
        return Runner()->Steps().at(static_cast<std::size_t>(index)).Get();
    }

    void Seconds(double seconds, const std::function<void()>& eachFrame = {}) {
        // The small tolerance keeps rounding in the summed frame times from adding a frame:
        // Seconds(0.1) runs 5 frames even if the sum lands just under 0.1. A part of a frame
        // counts as a whole one, so Seconds(0.03) runs 2.
        for (double t = 0; t < seconds - 1e-9; t += kFrame) {
            app.Step(kFrame);
            if (eachFrame) eachFrame();
        }
    }

    // Steps frames until `done`; the wall clock only bounds how long a loopback reply may take.
    bool StepUntil(const std::function<bool()>& done, const std::function<void()>& eachFrame = {},
                   double maxGameSeconds = 90) {
        // Passing this real-time limit returns false at once, without asking done again. The
        // default of 90 game seconds is about 4500 frames.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (double t = 0; t < maxGameSeconds; t += kFrame) {
            if (done()) return true;
            app.Step(kFrame);
            if (eachFrame) eachFrame();
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::yield();
        }
        // The loop asks before each step, so the last frame's effect is still unchecked here.
        return done();
    }

    int LogCount(std::string_view fragment) {
        int count = 0;
        // Counts lines, not occurrences: a line that holds the fragment twice adds one.
        for (const auto& line : app.GetLog().Captured())
            if (line.text.find(fragment) != std::string::npos) ++count;
        return count;
    }

    int RequestCount(const std::string& path) {
        int count = 0;
        // The whole path has to match, unlike the fragment search in LogCount.
        for (const auto& r : server.Requests())
            if (r.path == path) ++count;
        return count;
    }

    int ActiveScene() { return app.Scenes().ActiveScene().BuildIndex(); }

    // Members are built in this order and destroyed in reverse: the scope goes first, then the
    // application, and the server last, so the backend is still there while the client shuts down.
    LoopbackServer server;
    Engine::Application app;
    Engine::Application::Scope scope;
};

}  // namespace QuornixTests
