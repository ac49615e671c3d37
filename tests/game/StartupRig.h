#pragma once
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/game/SceneSetup.h"
#include "backend/client/ServerSettings.h"
#include "foundation/settings/PlayerPrefsController.h"
#include "foundation/start/GameStartController.h"
#include "foundation/start/StartupSettings.h"
#include "platform/engine/core/AppServices.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/Scene.h"
#include "platform/services/InAppPurchasing.h"
#include "tests/fixtures/backend/FakeBackend.h"
#include "tests/fixtures/backend/Replies.h"
#include "tests/fixtures/engine/LogLines.h"

namespace Quornix::Testing {

constexpr double kFrame = 0.02;

// One client with the client's scenes, a loopback backend that answers every start-up route, and host
// lookups answered without DNS.
class StartupRig : public ::testing::Test {
protected:
    StartupRig() : scope(app) {
        VantrelLab::Nivorn::Client::ServerSettings::SetCustomClient(transport);
        app.GetLog().StartCapture();
        app.Services().SetHostLookupOverride(Engine::HostLookup::Resolved);
        Services::InAppPurchasing::Current().SetCatalogue({{"gems1", 0.99, "0.99", "USD", "Gems", "", true}});
        Foundation::StartupSettings::Current().backendAddress = server.Base();
        Game::SceneSetup::Register(app);
        server.On("/TimePlayer/GetServerTime",
                  FakeBackend::Answer(200, R"({"Value":"2026-01-01T00:00:00Z"})"));
        server.On("/ProfilesPlayer/GetCurrentProfile", FakeBackend::Answer(200, R"({"IsBanned":false})"));
        server.On("/VersionsPlayer/GetAllVersions", FakeBackend::Answer(200, "{}"));
        server.On("/AdvertisingPlayer/GetSettings", FakeBackend::Answer(200, "{}"));
        // The game-data routes whose replies are lists.
        for (const char* route :
             {"/WeaponPlayer/GetItems", "/CharactersPlayer/GetItems", "/TicketsPlayer/GetPrices",
              "/ChestsPlayer/GetChests", "/MobsPlayer/GetMobs", "/AdvertisingPlayer/GetAllAds",
              "/ProgressLevelsPlayer/GetRanks", "/ProgressLevelsPlayer/GetLevels",
              "/ProgressLevelsPlayer/GetTiers", "/EconomicsPlayer/GetProducts", "/OfferPlayer/GetAllOffers",
              "/NicksPlayer/GetAllNicks", "/AdvertisingPlayer/GetAllViews"})
            server.On(route, FakeBackend::Answer(200, "[]"));
        server.On("/PermissionsPlayer/GetSettings",
                  FakeBackend::Answer(200, R"({"AllowClientVersion":"1.0"})"));
        // Step 4: a device account with one profile, and an empty inventory.
        server.On("/NativeAuth/CheckAccount", FakeBackend::Answer(200, R"({"Value":true})"));
        server.On("/NativeAuth/Login",
                  FakeBackend::Answer(200, R"({"AccountId":"0f0f0f0f-0000-0000-0000-000000000001"})",
                                      {"session=rig; path=/"}));
        for (const char* route :
             {"/NativeAuth/Logoff", "/GoogleAuth/Logoff", "/ProfilesPlayer/SetCurrentProfile",
              "/TutorialPlayer/GetProfileTutorialProgress"})
            server.On(route, FakeBackend::Answer(200, "{}"));
        server.On("/ProfilesPlayer/GetProfiles",
                  FakeBackend::Answer(200, R"([{"Id":"0f0f0f0f-0000-0000-0000-000000000002","Level":0}])"));
        for (const char* route : {"/SlotsPlayer/GetSlotCharacters", "/CharactersPlayer/GetProperties",
                                  "/WeaponPlayer/GetProperties", "/TicketsPlayer/GetCharacterProperties",
                                  "/TicketsPlayer/GetWeaponProperties",
                                  "/BoostersPlayer/GetCharacterProperties", "/ChestsPlayer/GetProperties"})
            server.On(route, FakeBackend::Answer(200, "[]"));
    }

    ~StartupRig() override {
        // No reply may land on an application that is going away. The held routes were the test's own
        // and are gone by now; each was released before it went.
        heldRoutes.clear();
        AwaitReplies(*transport);
        VantrelLab::Nivorn::Client::ServerSettings::SetCustomClient(nullptr);
    }

    void AcceptTerms() {
        Foundation::PlayerPrefsController::SetKey(Foundation::PlayerPrefsController::ACCEPT_PRIVACY_POLICY);
    }
    void StartClient() { app.Scenes().LoadScene(Game::SceneSetup::kStartScene); }
    // Terms accepted, the client started and a moment in the main menu.
    void EnterMainMenu() {
        AcceptTerms();
        StartClient();
        ASSERT_TRUE(StepUntil([&] { return ActiveScene() == Game::SceneSetup::kMainMenuScene; }));
        Seconds(0.2);
    }
    Foundation::GameStartController* Runner() { return Foundation::GameStartController::Instance(); }
    Foundation::GameStartStep* StepAt(int index) {
        return Runner()->Steps().at(static_cast<std::size_t>(index)).Get();
    }

    // One frame of game time, taken only when every reply the test does not hold has come back, so a
    // slow machine cannot run a step's game-time limits out while loopback is answering.
    bool Frame(std::chrono::steady_clock::time_point deadline) {
        if (!AwaitReplies(
                *transport, [this] { return Holding(); }, deadline))
            return false;
        app.Step(kFrame);
        return true;
    }

    void Seconds(double seconds, const std::function<void()>& eachFrame = {}) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (double t = 0; t < seconds - 1e-9; t += kFrame) {
            if (!Frame(deadline)) {
                ADD_FAILURE() << "a loopback reply did not come back";
                return;
            }
            if (eachFrame) eachFrame();
        }
    }

    // Steps frames until `done`; the wall clock only bounds how long a loopback reply may take.
    bool StepUntil(const std::function<bool()>& done, const std::function<void()>& eachFrame = {},
                   double maxGameSeconds = 90) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (double t = 0; t < maxGameSeconds; t += kFrame) {
            if (done()) return true;
            if (!Frame(deadline)) return false;
            if (eachFrame) eachFrame();
        }
        return done();
    }

    // Held routes keep their requests out on purpose; game time goes on past them.
    void Track(HeldReplies& route) { heldRoutes.push_back(&route); }
    int Holding() {
        int holding = 0;
        for (HeldReplies* route : heldRoutes) holding += route->Held();
        return holding;
    }

    int LogCount(std::string_view fragment) { return Testing::LogCount(app, fragment); }
    int RequestCount(const std::string& path) { return server.Count(path); }

    int ActiveScene() { return app.Scenes().ActiveScene().BuildIndex(); }

    std::shared_ptr<CountingTransport> transport = std::make_shared<CountingTransport>();
    std::vector<HeldReplies*> heldRoutes;
    FakeBackend server;
    Engine::Application app{Game::SceneSetup::Settings()};
    Engine::Application::Scope scope;
};

}  // namespace Quornix::Testing
