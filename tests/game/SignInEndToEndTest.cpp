#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

#include "app/game/SceneSetup.h"
#include "data/UserData.h"
#include "data/UserDataLoadStep.h"
#include "devtools/localbackend/LocalBackend.h"
#include "foundation/settings/PlayerPrefsController.h"
#include "foundation/start/GameStartController.h"
#include "foundation/start/StartupSettings.h"
#include "platform/engine/core/AppServices.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/storage/Preferences.h"
#include "platform/services/InAppPurchasing.h"
#include "store/ChestsController.h"
#include "store/Purchaser.h"
#include "store/StoreItemData.h"
#include "tests/game/SignInFixture.h"

namespace Quornix::Testing {
namespace {

// The whole start-up of the client against the local backend in this process: one data folder for the
// client (its device id and preferences) and one for the backend (its profile store), kept across launches.
class SignInEndToEndTest : public ::testing::Test {
protected:
    SignInEndToEndTest() {
        root = std::filesystem::temp_directory_path() /
               ("quornix-signin-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(root / "client");
        std::filesystem::create_directories(root / "backend");
        StartBackend(0);
    }
    ~SignInEndToEndTest() override {
        client.reset();
        backend.reset();
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    void StartBackend(int port) {
        LocalBackend::LocalBackendOptions options;
        options.port = port;
        options.dataDir = root / "backend";
        options.log = [](std::string_view) {};
        std::string error;
        backend = LocalBackend::LocalBackend::Start(options, &error);
        ASSERT_TRUE(backend) << error;
        port_ = backend->Port();
    }

    // One launch of the client: its application, its scenes, the start scene loaded.
    struct Client {
        std::shared_ptr<CountingTransport> transport = std::make_shared<CountingTransport>();
        Engine::Application app;
        Engine::Application::Scope scope;

        Client(const std::filesystem::path& folder, const std::string& base)
            : app(Settings(folder)), scope(app) {
            app.Services().SetHostLookupOverride(Engine::HostLookup::Resolved);
            Foundation::StartupSettings::Current().backendAddress = base;
            Foundation::PlayerPrefsController::SetKey(
                Foundation::PlayerPrefsController::ACCEPT_PRIVACY_POLICY);
            nlohmann::json products = nlohmann::json::array();
            for (std::string_view id : Store::Purchaser::kProductIds)
                products.push_back({{"id", id}, {"price", 0.99}, {"priceText", "0.99"}, {"currency", "EUR"}});
            Services::InAppPurchasing::Current().LoadCatalogue(products);
            VantrelLab::Nivorn::Client::ServerSettings::SetCustomClient(transport);
            Game::SceneSetup::Register(app);
            app.Scenes().LoadScene(Game::SceneSetup::kStartScene);
        }
        static Engine::ApplicationSettings Settings(const std::filesystem::path& folder) {
            Engine::ApplicationSettings settings;
            settings.modules = Game::SceneSetup::EngineModules();
            settings.dataFolder = folder;
            return settings;
        }
        bool Pump(const std::function<bool()>& done, int maxFrames = 60000) {
            for (int i = 0; i < maxFrames; ++i) {
                if (done()) return true;
                app.Step(0.02);
                AwaitReplies(*transport);
            }
            return done();
        }
        bool InMainMenu() {
            return app.Scenes().ActiveScene().BuildIndex() == Game::SceneSetup::kMainMenuScene;
        }
        VantrelLab::Nivorn::Guid ProfileId() {
            auto* profiles = Data::UserData::profileController();
            return profiles && profiles->CurrentProfile() ? profiles->CurrentProfile()->Id
                                                          : VantrelLab::Nivorn::Guid{};
        }
    };

    void Launch() {
        client.reset();
        client = std::make_unique<Client>(root / "client", backend ? backend->BaseUrl() : "");
    }

    std::filesystem::path root;
    std::unique_ptr<LocalBackend::LocalBackend> backend;
    std::unique_ptr<Client> client;
    int port_ = 0;
};

TEST_F(SignInEndToEndTest, FirstLaunchCreatesAProfileAndTheSecondFindsIt) {
    Launch();
    ASSERT_TRUE(client->Pump([&] { return client->InMainMenu(); }));
    const auto first = client->ProfileId();
    EXPECT_FALSE(first.IsEmpty());
    EXPECT_TRUE(Data::UserData::IsReady());
    EXPECT_EQ(Data::UserData::LogedWith(), Data::LoginProvider::Native);

    Launch();
    ASSERT_TRUE(client->Pump([&] { return client->InMainMenu(); }));
    EXPECT_EQ(client->ProfileId(), first);
}

TEST_F(SignInEndToEndTest, ABackendLostDuringStartUpShowsTheOverlayAndTheStartUpRecovers) {
    Launch();
    ASSERT_TRUE(client->Pump([&] { return client->InMainMenu(); }));
    const auto first = client->ProfileId();

    // Second launch: the backend goes away while the sign-in step runs.
    Launch();
    ASSERT_TRUE(client->Pump([&] {
        auto* runner = Foundation::GameStartController::Instance();
        return runner && dynamic_cast<Data::UserDataLoadStep*>(runner->CurrentStep());
    }));
    backend->Stop();
    backend.reset();
    client->app.Services().SetHostLookupOverride(Engine::HostLookup::Failed);
    ASSERT_TRUE(
        client->Pump([] { return Foundation::GameStartController::Instance()->IsInternetVFXActive(); }));
    client->Pump([] { return false; }, 500);
    EXPECT_FALSE(client->InMainMenu());

    StartBackend(port_);
    client->app.Services().SetHostLookupOverride(Engine::HostLookup::Resolved);
    ASSERT_TRUE(
        client->Pump([] { return !Foundation::GameStartController::Instance()->IsInternetVFXActive(); }));
    ASSERT_TRUE(client->Pump([&] { return client->InMainMenu(); }));
    EXPECT_EQ(client->ProfileId(), first) << "the same profile, none lost";
}

// The backend goes away (its host can no longer be reached) once the start-up reaches each of its steps in
// turn, and comes back on the same address: the start-up reaches the main menu with the same profile.
class BackendLostAtStepTest : public SignInEndToEndTest, public ::testing::WithParamInterface<int> {};

TEST_P(BackendLostAtStepTest, TheStartUpRecoversWithTheSameProfile) {
    const int at = GetParam();
    Launch();
    ASSERT_TRUE(client->Pump([&] { return client->InMainMenu(); }));
    const auto first = client->ProfileId();
    ASSERT_FALSE(first.IsEmpty());

    Launch();
    ASSERT_TRUE(client->Pump([&] {
        auto* runner = Foundation::GameStartController::Instance();
        return client->InMainMenu() || (runner && runner->CurrentStep() && runner->CurrentStepIndex() >= at);
    }));
    std::string where = "the main menu";
    if (auto* runner = Foundation::GameStartController::Instance()) {
        ASSERT_EQ(runner->Steps().size(), 15u);
        if (auto* step = runner->CurrentStep()) where = typeid(*step).name();
    }
    SCOPED_TRACE("lost at " + where);
    backend->Stop();
    backend.reset();
    client->app.Services().SetHostLookupOverride(Engine::HostLookup::Failed);
    client->Pump([] { return false; }, 300);

    StartBackend(port_);
    client->app.Services().SetHostLookupOverride(Engine::HostLookup::Resolved);
    ASSERT_TRUE(client->Pump([&] { return client->InMainMenu(); }));
    EXPECT_EQ(client->ProfileId(), first) << "the same profile, none lost";
}

INSTANTIATE_TEST_SUITE_P(EachStartUpStep, BackendLostAtStepTest, ::testing::Range(0, 15));

}  // namespace
}  // namespace Quornix::Testing
