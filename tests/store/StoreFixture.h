#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/game/SceneSetup.h"
#include "backend/client/ServerSettings.h"
#include "data/UserData.h"
#include "devtools/localbackend/LocalBackend.h"
#include "devtools/localbackend/ProfileStore.h"
#include "foundation/settings/PlayerPrefsController.h"
#include "foundation/start/CoroutineTicker.h"
#include "foundation/start/StartupSettings.h"
#include "foundation/windows/WindowManager.h"
#include "platform/engine/core/AppServices.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/Scene.h"
#include "platform/services/Analytics.h"
#include "platform/services/InAppPurchasing.h"
#include "platform/services/ServiceConfig.h"
#include "store/BankRewardGoldGemController.h"
#include "store/ChestRewardCardController.h"
#include "store/ChestRewardGoldController.h"
#include "store/ChestsController.h"
#include "store/LevelUpRewardController.h"
#include "store/Purchaser.h"
#include "store/RewardWindow.h"
#include "tests/fixtures/backend/Replies.h"

namespace Quornix::Testing {
namespace N = VantrelLab::Nivorn;

// The client started against the local backend on loopback, up to its main menu: one data folder for
// the client and one for the backend's store, both kept across launches. The backend's clock can be moved
// on; the backend's store can be read and set up behind it.
class StoreFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 0.02;
    // The key the store stand-in signs purchases with and the backend checks them with.
    static constexpr const char* kStoreSigningKey = "store-fixture-signing-key";

    StoreFixture() {
        root = std::filesystem::temp_directory_path() /
               ("quornix-store-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(root / "client");
        std::filesystem::create_directories(root / "backend");
        StartBackend();
    }
    // The backend on the fixture's store folder; a restart keeps the store and takes a new port.
    void StartBackend() {
        backend.reset();
        Quornix::LocalBackend::LocalBackendOptions options;
        options.purchaseSigningKey = kStoreSigningKey;
        options.dataDir = root / "backend";
        options.log = [](std::string_view) {};
        options.seed = 11;
        options.clock = [offset = serverOffsetMs] {
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::system_clock::now().time_since_epoch())
                                .count();
            return *N::DateTime::FromUnixMilliseconds(ms + offset->load());
        };
        std::string error;
        backend = Quornix::LocalBackend::LocalBackend::Start(options, &error);
        EXPECT_TRUE(backend) << error;
    }
    ~StoreFixture() override {
        client.reset();
        serverStore.reset();
        backend.reset();
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    // One launch of the client, driven frame by frame; every frame waits for the replies in flight.
    struct Client {
        std::shared_ptr<CountingTransport> transport = std::make_shared<CountingTransport>();
        Engine::Application app;
        Engine::Application::Scope scope;

        Client(const std::filesystem::path& folder, const std::string& base)
            : app(Settings(folder)), scope(app) {
            app.Services().SetHostLookupOverride(Engine::HostLookup::Resolved);
            app.GetLog().StartCapture();
            Foundation::StartupSettings::Current().backendAddress = base;
            Foundation::PlayerPrefsController::SetKey(
                Foundation::PlayerPrefsController::ACCEPT_PRIVACY_POLICY);
            nlohmann::json products = nlohmann::json::array();
            for (std::string_view id : Store::Purchaser::kProductIds)
                products.push_back({{"id", id}, {"price", 0.99}, {"priceText", "0.99"}, {"currency", "EUR"}});
            Services::InAppPurchasing::Current().LoadCatalogue(products);
            Services::ServiceSettings services = Services::ServiceConfig::Current().Settings();
            services.storeSigningKey = kStoreSigningKey;
            Services::ServiceConfig::Current().Apply(services);
            N::Client::ServerSettings::SetCustomClient(transport);
            Game::SceneSetup::Register(app);
            app.Scenes().LoadScene(Game::SceneSetup::kStartScene);
        }
        ~Client() {
            AwaitReplies(*transport);
            N::Client::ServerSettings::SetCustomClient(nullptr);
        }
        static Engine::ApplicationSettings Settings(const std::filesystem::path& folder) {
            Engine::ApplicationSettings settings;
            settings.dataFolder = folder;
            return settings;
        }
    };

    void Launch() {
        client.reset();
        client = std::make_unique<Client>(root / "client", backend->BaseUrl());
        seenShowings = 0;
        shown.clear();
        ASSERT_TRUE(StepUntil([] {
            if (Engine::Application::Require().Scenes().ActiveScene().BuildIndex() !=
                Game::SceneSetup::kMainMenuScene)
                return false;
            auto* windows = Foundation::WindowManager::Instance();
            return Data::UserData::IsReady() && windows && windows->GetWindowByType<Store::RewardWindow>();
        })) << "the client did not reach its main menu";
        OpenServerStore();
    }

    void Frame() {
        client->app.Step(kFrame);
        AwaitReplies(*client->transport);
    }
    void Seconds(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += kFrame) Frame();
    }
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 30000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    // Runs a routine on the routine host to its end.
    bool Run(Engine::Routine routine) {
        auto done = std::make_shared<bool>(false);
        auto wrapper = [](Engine::Routine inner, std::shared_ptr<bool> flag) -> Engine::Routine {
            co_await std::move(inner);
            *flag = true;
        };
        Foundation::CoroutineTicker::Ensure().StartCoroutine(wrapper(std::move(routine), done));
        return StepUntil([done] { return *done; });
    }

    // The player's taps on the reward window: each reward is dismissed when it is there; the kinds shown
    // are kept in order.
    void PlayRewards() {
        auto* windows = Foundation::WindowManager::Instance();
        auto* window = windows ? windows->GetWindowByType<Store::RewardWindow>() : nullptr;
        if (!window || !window->isShown) return;
        if (window->Showings() != seenShowings) {
            seenShowings = window->Showings();
            shown.push_back(window->Shown().rewardType);
            onRewardShown(window->Shown());
        }
        Engine::GameObject* reward = window->CurrentReward();
        if (!reward) return;
        if (auto* card = reward->GetComponent<Store::BankRewardGoldGemController>())
            card->OnClick();
        else if (auto* amount = reward->GetComponent<Store::ChestRewardGoldController>())
            amount->HideThisReward();
        else if (auto* item = reward->GetComponent<Store::ChestRewardCardController>())
            item->HideThisReward();
        else if (auto* map = reward->GetComponent<Store::LevelUpRewardController>())
            map->Hidereward();
    }
    // Frames with the player tapping until `done`.
    bool PlayUntil(const std::function<bool()>& done, int maxFrames = 30000) {
        return StepUntil(
            [&] {
                PlayRewards();
                return done();
            },
            maxFrames);
    }

    void OpenServerStore() {
        if (!serverStore)
            serverStore = Quornix::LocalBackend::ProfileStore::Open(
                root / "backend" / Quornix::LocalBackend::LocalBackend::StoreFileName,
                [](std::string_view) {});
        ASSERT_TRUE(serverStore);
    }
    N::Guid ProfileId() {
        auto* profiles = Data::UserData::profileController();
        return profiles && profiles->CurrentProfile() ? profiles->CurrentProfile()->Id : N::Guid{};
    }
    N::Profile ServerProfile() { return serverStore->GetProfile(ProfileId()).value_or(N::Profile{}); }
    // Changes the stored profile behind the backend, then reloads the client's copy.
    void EditServerProfile(const std::function<void(N::Profile&)>& change) {
        auto profile = serverStore->GetProfile(ProfileId());
        ASSERT_TRUE(profile);
        change(*profile);
        ASSERT_TRUE(serverStore->SaveProfile(*profile));
        ReloadProfile();
    }
    void ReloadProfile() {
        auto* profiles = Data::UserData::profileController();
        const auto before = profiles->CurrentProfile();
        profiles->UpdateData();
        ASSERT_TRUE(StepUntil([&] { return profiles->CurrentProfile() != before; }));
    }
    int ServerCards() {
        int total = 0;
        for (auto kind : {Quornix::LocalBackend::ItemKind::Hero, Quornix::LocalBackend::ItemKind::Weapon})
            for (const auto& card : serverStore->Cards(ProfileId(), kind)) total += card.count;
        return total;
    }
    static int LocalCards() {
        int total = 0;
        if (auto* heroes = Data::UserData::characterTickets())
            for (const auto& t : heroes->GetData()) total += t ? t->Count : 0;
        if (auto* weapons = Data::UserData::weaponTickets())
            for (const auto& t : weapons->GetData()) total += t ? t->Count : 0;
        return total;
    }
    void AdvanceServerClock(std::chrono::seconds by) {
        *serverOffsetMs += std::chrono::milliseconds(by).count();
    }
    std::vector<Services::AnalyticsEvent> Events(const std::string& name) {
        return Services::Analytics::Current().EventsNamed(name);
    }

    std::shared_ptr<std::atomic<std::int64_t>> serverOffsetMs =
        std::make_shared<std::atomic<std::int64_t>>(0);
    std::filesystem::path root;
    std::unique_ptr<Quornix::LocalBackend::LocalBackend> backend;
    std::unique_ptr<Quornix::LocalBackend::ProfileStore> serverStore;
    std::unique_ptr<Client> client;
    std::vector<Store::RewardType> shown;
    std::function<void(const Store::RewardWindow::RewardWindowSettings&)> onRewardShown = [](const auto&) {};
    int seenShowings = 0;
};

}  // namespace Quornix::Testing
