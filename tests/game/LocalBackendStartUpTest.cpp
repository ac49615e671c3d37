#include <chrono>
#include <thread>

#include "app/localbackend/LocalBackend.h"
#include "data/GameVersionCheck.h"
#include "data/LocalizationVersionCheck.h"
#include "data/ServerConnectStep.h"
#include "data/ServerData.h"
#include "data/ServerDataLoadStep.h"
#include "foundation/start/StartupSettings.h"
#include "heroes/WeaponsStaticLib.h"
#include "tests/fixtures/data/DataFixture.h"

namespace Quornix::Testing {

using State = Foundation::GameStartStep::State;

// The game-data steps against the local backend with its fixture data, started twice on one data folder:
// the first start downloads every catalogue and table, the second reads them from the cache.
class LocalBackendStartUpTest : public DataFixture {
protected:
    void SetUp() override {
        LocalBackend::LocalBackendOptions options;
        options.dataDir = folder;
        options.log = [](std::string_view) {};
        std::string error;
        backendServer = LocalBackend::LocalBackend::Start(options, &error);
        ASSERT_TRUE(backendServer) << error;
    }
    void UseLocalBackend() {
        Nv::Client::ServerSettings::SetCustomClient(nullptr);
        Foundation::StartupSettings::Current().backendAddress = backendServer->BaseUrl();
    }
    template <class Step>
    State Run() {
        return RunOverServer<Step>("Step");
    }
    int LogCount(std::string_view fragment) {
        int n = 0;
        for (const auto& line : app->GetLog().Captured()) n += line.text.find(fragment) != std::string::npos;
        return n;
    }

    std::unique_ptr<LocalBackend::LocalBackend> backendServer;
};

TEST_F(LocalBackendStartUpTest, SecondStartServesTheCataloguesFromTheCache) {
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start == 0 ? "first start" : "second start");
        if (start == 1) Start();
        UseLocalBackend();
        ASSERT_EQ(Run<Data::ServerConnectStep>(), State::SUCCESS);
        ASSERT_EQ(Run<Data::GameVersionCheck>(), State::SUCCESS);
        // Without a signed-in session the backend refuses the player's ad views, the last request of the
        // step; everything before it is game data for every player alike.
        const State loaded = Run<Data::ServerDataLoadStep>();
        EXPECT_TRUE(loaded == State::SUCCESS || LogHas("The ad views could not be loaded")) << int(loaded);
        EXPECT_EQ(LogCount("could not be loaded"), loaded == State::SUCCESS ? 0 : 1);
        ASSERT_EQ(Run<Data::LocalizationVersionCheck>(), State::SUCCESS);
        // A failed step does not wait for the catalogue chain, which goes on on the routine host.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!Data::ServerData::IsReady() && std::chrono::steady_clock::now() < deadline) {
            app->Step(0.0);
            std::this_thread::yield();
        }
        ASSERT_TRUE(Data::ServerData::IsReady());
        EXPECT_EQ(LogCount("From Server"), start == 0 ? 7 : 0);
        EXPECT_EQ(LogCount("From Prefs file"), start == 0 ? 0 : 7);
        for (const char* key : {"VantrelLab.Nivorn.Weapons.WeaponItemModel", "ProgressTiers"})
            EXPECT_TRUE(Prefs().HasKey(std::string(key) + "Version")) << key;
        // The catalogues are there either way, and the weapon catalogue joins them.
        ASSERT_TRUE(Data::ServerData::Weapons().GetData());
        EXPECT_FALSE(Data::ServerData::Weapons().GetData()->empty());
        ASSERT_TRUE(Data::ServerData::Characters().GetData());
        EXPECT_FALSE(Data::ServerData::Characters().GetData()->empty());
        EXPECT_TRUE(Heroes::WeaponsStaticLib::GetWeaponItem(5)) << "Uzi";
    }
}

}  // namespace Quornix::Testing
