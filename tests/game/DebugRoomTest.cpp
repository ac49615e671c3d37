#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/ServerData.h"
#include "data/UserData.h"
#include "devtools/debugroom/TestRoom.h"
#include "foundation/settings/PlayerPrefsController.h"
#include "foundation/windows/WindowManager.h"
#include "menu/MainMenuWindow.h"
#include "platform/engine/core/AppServices.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/storage/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "store/ChestsController.h"
#include "tests/game/StartupRig.h"

namespace Quornix::Testing {
namespace {

using DevTools::TestRoom;
using Foundation::PlayerPrefsController;

constexpr const char* kChestA = "11111111-0000-0000-0000-00000000000a";
constexpr const char* kChestB = "11111111-0000-0000-0000-00000000000b";

// "slot:chest" pairs as the chest list of the backend.
std::string ChestList(const std::vector<std::pair<int, const char*>>& chests) {
    std::string json = "[";
    for (const auto& [slot, chest] : chests) {
        if (json.size() > 1) json += ",";
        json += R"({"ChestId":")" + std::string(chest) + R"(","Slot":)" + std::to_string(slot) + "}";
    }
    return json + "]";
}

class DebugRoomTest : public StartupRig {
protected:
    TestRoom* Room() {
        auto* manager = Foundation::WindowManager::Instance();
        auto* window = manager ? manager->GetWindowByType<Menu::MainMenuWindow>() : nullptr;
        return window ? window->gameObject()->GetComponentInChildren<TestRoom>(true) : nullptr;
    }
    // The panel as a developer opens it: its routines run on it.
    TestRoom* OpenRoom() {
        TestRoom* room = Room();
        if (room) room->gameObject()->SetActive(true);
        return room;
    }
    static bool Flagged(int slot) {
        return Engine::Preferences::Current().GetInt(PlayerPrefsController::NewChestInSlotKey(slot), 0) == 1;
    }
    static Data::ProfileController& Profiles() { return *Data::UserData::profileController(); }
    // Runs until the room's routines have ended.
    void Settle() {
        ASSERT_TRUE(StepUntil([&] { return Room()->RunningRequests() == 0; }));
    }
};

TEST_F(DebugRoomTest, TheHiddenMenuButtonOpensThePanelAndItsBackButtonClosesIt) {
    EnterMainMenu();
    TestRoom* room = Room();
    ASSERT_NE(room, nullptr);
    EXPECT_FALSE(room->gameObject()->ActiveSelf());
    auto* window = Foundation::WindowManager::Instance()->GetWindowByType<Menu::MainMenuWindow>();
    window->_testRoomButton->GetComponent<UI::Button>()->OnClick();
    EXPECT_TRUE(room->gameObject()->ActiveSelf());
    Seconds(0.1);
    EXPECT_EQ(room->level->text, "Level: 1");
    EXPECT_EQ(room->googleName->text, "Google Name: User sign in failed!");
    room->_backButton->OnClick();
    EXPECT_FALSE(room->gameObject()->ActiveSelf());
}

struct FlagCase {
    const char* name;
    std::vector<std::pair<int, const char*>> before;
    std::vector<std::pair<int, const char*>> after;
    std::vector<int> flagged;
};

class DebugRoomFlagTest : public DebugRoomTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(DebugRoomFlagTest, OnlyTheFirstThreeSlotsWithANewOrOtherChestAreMarked) {
    const FlagCase& c = GetParam();
    server.On("/ChestsPlayer/GetProperties", FakeBackend::Answer(200, ChestList(c.before)));
    EnterMainMenu();
    for (int slot = 0; slot < 5; ++slot)
        Engine::Preferences::Current().DeleteKey(PlayerPrefsController::NewChestInSlotKey(slot));
    server.On("/ChestsPlayer/AddChest", FakeBackend::Answer(200, "{}"));
    server.On("/ChestsPlayer/GetProperties", FakeBackend::Answer(200, ChestList(c.after)));
    OpenRoom()->AddChest();
    Settle();
    std::vector<int> flagged;
    for (int slot = 0; slot < 5; ++slot)
        if (Flagged(slot)) flagged.push_back(slot);
    EXPECT_EQ(flagged, c.flagged);
    EXPECT_EQ(Store::ChestsController::Current()->GetData().size(), c.after.size());
}

INSTANTIATE_TEST_SUITE_P(
    Slots, DebugRoomFlagTest,
    ::testing::Values(
        FlagCase{"IntoAnEmptySlot", {{0, kChestA}}, {{0, kChestA}, {1, kChestA}}, {1}},
        FlagCase{"ReplacingAnotherChest", {{1, kChestA}}, {{1, kChestB}}, {1}},
        FlagCase{"Unchanged", {{0, kChestA}, {2, kChestB}}, {{0, kChestA}, {2, kChestB}}, {}},
        FlagCase{"BeyondTheThirdSlot", {{0, kChestA}}, {{0, kChestA}, {3, kChestA}, {4, kChestB}}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DebugRoomTest, AddedCurrencyIsTheBackendsCountNotALocalGuess) {
    EnterMainMenu();
    Profiles().CurrentProfile()->SoftCurrencyCount = 7;
    server.On("/ProfilesPlayer/AddTestCurrency", FakeBackend::Answer(500, "{}"));
    const int profileRequests = RequestCount("/ProfilesPlayer/GetCurrentProfile");
    OpenRoom()->AddCurrencies();
    Settle();
    EXPECT_EQ(Profiles().CurrentGold(), 7) << "a refused credit changes nothing";
    EXPECT_EQ(RequestCount("/ProfilesPlayer/GetCurrentProfile"), profileRequests);

    server.On("/ProfilesPlayer/AddTestCurrency", FakeBackend::Answer(200, "{}"));
    server.On("/ProfilesPlayer/GetCurrentProfile",
              FakeBackend::Answer(
                  200, R"({"IsBanned":false,"SoftCurrencyCount":10500,"HardCurrencyCount":10050})"));
    OpenRoom()->AddCurrencies();
    Settle();
    EXPECT_EQ(Profiles().CurrentGold(), 10500);
    EXPECT_EQ(Profiles().CurrentGems(), 10050);
}

TEST_F(DebugRoomTest, AFailedReloadRequestLeavesItsDataAndTheRestStillRun) {
    EnterMainMenu();
    const std::vector<std::string> routes = {
        "/AdvertisingPlayer/GetAllAds",      "/ProgressLevelsPlayer/GetLevels",
        "/ProgressLevelsPlayer/GetTiers",    "/EconomicsPlayer/GetProducts",
        "/OfferPlayer/GetAllOffers",         "/TimePlayer/GetServerTime",
        "/ProfilesPlayer/GetCurrentProfile", "/AdvertisingPlayer/GetAllViews"};
    std::vector<int> before;
    for (const auto& route : routes) before.push_back(RequestCount(route));
    const auto levels = Data::ServerData::ProgressLevels();
    server.On("/ProgressLevelsPlayer/GetLevels", FakeBackend::Answer(500, "{}"));
    server.On("/ProgressLevelsPlayer/GetTiers",
              FakeBackend::Answer(200, R"([{"Number":3,"LowLevel":0,"TopLevel":9}])"));
    OpenRoom()->Reload();
    EXPECT_FALSE(Room()->_backButton->IsEnabled()) << "the panel stays while a request waits";
    Settle();
    EXPECT_TRUE(Room()->_backButton->IsEnabled());
    for (std::size_t i = 0; i < routes.size(); ++i)
        EXPECT_EQ(RequestCount(routes[i]), before[i] + 1) << routes[i];
    EXPECT_EQ(Data::ServerData::ProgressLevels(), levels);
    ASSERT_TRUE(Data::ServerData::ProgressTiers());
    ASSERT_EQ(Data::ServerData::ProgressTiers()->size(), 1u);
    EXPECT_EQ(Data::ServerData::ProgressTiers()->front()->Number, 3);
    EXPECT_EQ(LogCount("var r006 = ServerAPI.Progress.GetLevels(); Error"), 1);
    EXPECT_EQ(LogCount("ServerDataReload: End"), 1);
}

struct DeletionCase {
    int status;
    bool deleted;
};

class DebugRoomDeletionTest : public DebugRoomTest, public ::testing::WithParamInterface<DeletionCase> {};

TEST_P(DebugRoomDeletionTest, ThePreferencesGoOnlyWithAProfileTheBackendDeleted) {
    const DeletionCase c = GetParam();
    EnterMainMenu();
    server.On("/ProfilesPlayer/DeleteProfile", FakeBackend::Answer(c.status, "{}"));
    OpenRoom()->DeleteAccount();
    Settle();
    EXPECT_EQ(RequestCount("/ProfilesPlayer/DeleteProfile"), 1);
    EXPECT_EQ(app.Services().QuitCalled(), c.deleted);
    EXPECT_EQ(PlayerPrefsController::HasKey(PlayerPrefsController::ACCEPT_PRIVACY_POLICY), !c.deleted);
}

INSTANTIATE_TEST_SUITE_P(Replies, DebugRoomDeletionTest,
                         ::testing::Values(DeletionCase{200, true}, DeletionCase{500, false}));

}  // namespace
}  // namespace Quornix::Testing
