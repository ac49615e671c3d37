#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

#include "app/game/SceneSetup.h"
#include "app/localbackend/LocalBackend.h"
#include "data/StoreItemData.h"
#include "data/UserData.h"
#include "data/UserDataLoadStep.h"
#include "foundation/settings/PlayerPrefsController.h"
#include "foundation/start/GameStartController.h"
#include "foundation/start/StartupSettings.h"
#include "platform/engine/core/AppServices.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/storage/Preferences.h"
#include "platform/services/InAppPurchasing.h"
#include "store/chests/ChestsController.h"
#include "store/purchases/Purchaser.h"
#include "tests/fixtures/client/ClientLaunchFixture.h"

namespace Quornix::Testing {
namespace {

// The whole start-up of the client against the local backend in this process: one data folder for the
// client (its device id and preferences) and one for the backend (its profile store), kept across launches.
class SignInEndToEndTest : public ClientLaunchFixture {
protected:
    SignInEndToEndTest() : ClientLaunchFixture("quornix-signin") {
        launch.engineModules = true;
        StartBackend(0);
        port_ = backend ? backend->Port() : 0;
    }

    void Launch() { NewClient(); }
    bool Pump(const std::function<bool()>& done, int maxFrames = 60000) { return StepUntil(done, maxFrames); }

    int port_ = 0;
};

TEST_F(SignInEndToEndTest, FirstLaunchCreatesAProfileAndTheSecondFindsIt) {
    Launch();
    ASSERT_TRUE(Pump([&] { return client->InMainMenu(); }));
    const auto first = client->ProfileId();
    EXPECT_FALSE(first.IsEmpty());
    EXPECT_TRUE(Data::UserData::IsReady());
    EXPECT_EQ(Data::UserData::LogedWith(), Data::LoginProvider::Native);

    Launch();
    ASSERT_TRUE(Pump([&] { return client->InMainMenu(); }));
    EXPECT_EQ(client->ProfileId(), first);
}

TEST_F(SignInEndToEndTest, ABackendLostDuringStartUpShowsTheOverlayAndTheStartUpRecovers) {
    Launch();
    ASSERT_TRUE(Pump([&] { return client->InMainMenu(); }));
    const auto first = client->ProfileId();

    // Second launch: the backend goes away while the sign-in step runs.
    Launch();
    ASSERT_TRUE(Pump([&] {
        auto* runner = Foundation::GameStartController::Instance();
        return runner && dynamic_cast<Data::UserDataLoadStep*>(runner->CurrentStep());
    }));
    backend->Stop();
    backend.reset();
    client->app.Services().SetHostLookupOverride(Engine::HostLookup::Failed);
    ASSERT_TRUE(Pump([] { return Foundation::GameStartController::Instance()->IsInternetVFXActive(); }));
    Pump([] { return false; }, 500);
    EXPECT_FALSE(client->InMainMenu());

    StartBackend(port_);
    client->app.Services().SetHostLookupOverride(Engine::HostLookup::Resolved);
    ASSERT_TRUE(Pump([] { return !Foundation::GameStartController::Instance()->IsInternetVFXActive(); }));
    ASSERT_TRUE(Pump([&] { return client->InMainMenu(); }));
    EXPECT_EQ(client->ProfileId(), first) << "the same profile, none lost";
}

// The backend goes away (its host can no longer be reached) once the start-up reaches each of its steps in
// turn, and comes back on the same address: the start-up reaches the main menu with the same profile.
class BackendLostAtStepTest : public SignInEndToEndTest, public ::testing::WithParamInterface<int> {};

TEST_P(BackendLostAtStepTest, TheStartUpRecoversWithTheSameProfile) {
    const int at = GetParam();
    Launch();
    ASSERT_TRUE(Pump([&] { return client->InMainMenu(); }));
    const auto first = client->ProfileId();
    ASSERT_FALSE(first.IsEmpty());

    Launch();
    ASSERT_TRUE(Pump([&] {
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
    Pump([] { return false; }, 300);

    StartBackend(port_);
    client->app.Services().SetHostLookupOverride(Engine::HostLookup::Resolved);
    ASSERT_TRUE(Pump([&] { return client->InMainMenu(); }));
    EXPECT_EQ(client->ProfileId(), first) << "the same profile, none lost";
}

INSTANTIATE_TEST_SUITE_P(EachStartUpStep, BackendLostAtStepTest, ::testing::Range(0, 15));

}  // namespace
}  // namespace Quornix::Testing
