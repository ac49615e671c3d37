#include <chrono>
#include <future>
#include <thread>

#include "data/GameDataSettings.h"
#include "data/GameVersionCheck.h"
#include "data/LocalizationVersionCheck.h"
#include "data/ServerConnectStep.h"
#include "data/ServerData.h"
#include "data/ServerDataLoadStep.h"
#include "data/localization/BuiltInTextsVersion.h"
#include "foundation/start/StartupSettings.h"
#include "platform/engine/core/Time.h"
#include "platform/ui/Localization.h"
#include "tests/fixtures/data/DataFixture.h"

namespace Quornix::Testing {

using State = Foundation::GameStartStep::State;

// The game-data steps in start-up order against a real HTTP server on loopback.
class StartUpOverHttpTest : public DataFixture {
protected:
    void SetUp() override {
        // Over HTTP a route the backend does not know is not found.
        backend->Fallback(FakeBackend::Answer(404, ""));
        auto versions = DefaultVersions();
        versions["VantrelLab.Nivorn.Localization.LocalizationItemModel"] = V(1, 0, 0, 3);
        backend->On("VersionsPlayer/GetAllVersions", VersionsJson(versions));
        backend->On(
            "LocalizationPlayer/GetCsv",
            FakeBackend::Answer(200, "Key,English\nMsg_WrongVersion,Update please\n", {}, "text/plain"));
    }
    void UseHttp() {
        Nv::Client::ServerSettings::SetCustomClient(nullptr);
        Foundation::StartupSettings::Current().backendAddress = backend->Base();
    }
    // Runs one step as the runner would, waiting for replies from the server's threads.
    template <class Step>
    State Run() {
        return RunOverServer<Step>(typeid(Step).name());
    }
    std::size_t Requests() const { return backend->Total(); }
};

TEST_F(StartUpOverHttpTest, ColdThenWarmStart) {
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start == 0 ? "cold" : "warm");
        if (start == 1) Start();
        UseHttp();
        const std::size_t before = Requests();
        EXPECT_EQ(Run<Data::ServerConnectStep>(), State::SUCCESS);
        EXPECT_EQ(Run<Data::GameVersionCheck>(), State::SUCCESS);
        EXPECT_EQ(Run<Data::ServerDataLoadStep>(), State::SUCCESS);
        EXPECT_EQ(Run<Data::LocalizationVersionCheck>(), State::SUCCESS);
        // Permissions, the 23 or 11 requests of the load step, and the texts once.
        EXPECT_EQ(Requests() - before, start == 0 ? 1u + 23u + 1u : 1u + 11u);
        EXPECT_EQ(UI::Localization::Get("Msg_WrongVersion"), "Update please");
        ASSERT_TRUE(Data::ServerData::Weapons().GetData());
        EXPECT_EQ(Data::ServerData::Weapons().GetData()->size(), 1u);
        EXPECT_TRUE(
            LogHas(start == 0 ? "Load \"ProgressTiers\" From Server" : "\"ProgressTiers\" From Prefs file"));
    }
}

// A backend that holds its reply: the frames go on at their pace, each returning at once with the step
// still waiting, and the step completes when the reply comes.
TEST_F(StartUpOverHttpTest, ASlowBackendDoesNotHoldTheFrameLoop) {
    UseHttp();
    ASSERT_EQ(Run<Data::ServerConnectStep>(), State::SUCCESS);
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::promise<void> arrived;
    const std::string permissions = backend->Body("PermissionsPlayer/GetSettings");
    backend->On("PermissionsPlayer/GetSettings", [&, released](const FakeBackend::Request&) {
        arrived.set_value();
        released.wait();
        return FakeBackend::Answer(200, permissions);
    });
    struct Release {
        std::promise<void>& gate;
        bool done = false;
        ~Release() {
            if (!done) gate.set_value();
        }
    } guard{release};

    auto* step = Add<Data::GameVersionCheck>("Version");
    step->ProcessStep();
    ASSERT_EQ(arrived.get_future().wait_for(std::chrono::seconds(20)), std::future_status::ready);
    constexpr int kFrames = 100;  // two seconds of game time at 50 frames a second
    const auto framesBefore = Engine::Time::FrameCount();
    const double timeBefore = Engine::Time::UnscaledSinceStart();
    for (int i = 0; i < kFrames; ++i) app->Step(0.02);
    EXPECT_EQ(Engine::Time::FrameCount() - framesBefore, kFrames);
    EXPECT_NEAR(Engine::Time::UnscaledSinceStart() - timeBefore, kFrames * 0.02, 1e-3);
    EXPECT_EQ(step->state, State::IN_PROGRESS) << "the step waits for its reply";

    guard.done = true;
    release.set_value();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (step->state == State::IN_PROGRESS && std::chrono::steady_clock::now() < deadline) {
        app->Step(0.0);
        std::this_thread::yield();
    }
    EXPECT_EQ(step->state, State::SUCCESS);
}

}  // namespace Quornix::Testing
