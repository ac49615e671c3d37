/*
 * Drives the developer panel of the main menu against a scripted backend and checks what its
 * actions leave in the player data, the preferences, the log and the list of requests sent. The
 * tests enter the main menu first, because the panel is looked up beneath the menu window, and
 * then script the answers the action under test will meet. An action only starts routines on the
 * panel, so its results are read after Settle has stepped the client until none is running.
 * Answers are kept by path, and a later one for the same path is relied on to take over from the
 * earlier. Counts that start-up may already have raised are compared with a value taken before the
 * action.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/LoginProvider.h"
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
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "store/chests/ChestsController.h"
#include "tests/fixtures/client/StartupRig.h"

namespace Quornix::Testing {
namespace {

using DevTools::TestRoom;
using Foundation::PlayerPrefsController;

// The two ids differ in the last digit only, which is enough for a slot to count as holding
// another chest.
constexpr const char* kChestA = "11111111-0000-0000-0000-00000000000a";
constexpr const char* kChestB = "11111111-0000-0000-0000-00000000000b";

// "slot:chest" pairs as the chest list of the backend.
std::string ChestList(const std::vector<std::pair<int, const char*>>& chests) {
    // No chests give "[]". A size above 1 means an object already follows the bracket, so a comma
    // goes in before the second and later ones. The ids are inserted unescaped and must hold no
    // quotes or backslashes.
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
        // The search includes inactive objects, since the panel starts hidden; without the `true`
        // it would be found only once open. The result is null until the menu window exists.
        return window ? window->gameObject()->GetComponentInChildren<TestRoom>(true) : nullptr;
    }
    // The panel as a developer opens it: its routines run on it.
    TestRoom* OpenRoom() {
        // The tests call actions straight on the result, so the main menu has to be entered before
        // this.
        TestRoom* room = Room();
        if (room) room->gameObject()->SetActive(true);
        return room;
    }
    static bool Flagged(int slot) {
        // The default of 0 makes a deleted key read as unmarked, which the tests use to reset the
        // slots.
        return Engine::Preferences::Current().GetInt(PlayerPrefsController::NewChestInSlotKey(slot), 0) == 1;
    }
    static Data::ProfileController& Profiles() { return *Data::UserData::profileController(); }
    // The body of the last request on the path.
    std::string LastBody(const std::string& path) {
        // Later matches overwrite earlier ones, so the newest body remains; a path never requested
        // gives an empty string.
        std::string body;
        for (const auto& request : server.Requests())
            if (request.path == path) body = request.body;
        return body;
    }
    // Looks through the requests of the whole run, start-up included, and wants the body to match
    // exactly.
    bool Sent(const std::string& path, const std::string& body) {
        for (const auto& request : server.Requests())
            if (request.path == path && request.body == body) return true;
        return false;
    }
    // Runs until the room's routines have ended.
    void Settle() {
        // A failed ASSERT returns from this helper only: a timeout is recorded as a failure, yet
        // the calling test goes on to its own checks.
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
    // The label texts are read only after the open panel has had a few frames.
    Seconds(0.1);
    EXPECT_EQ(room->level->text, "Level: 1");
    EXPECT_EQ(room->googleName->text, "Google Name: User sign in failed!");
    room->_backButton->OnClick();
    EXPECT_FALSE(room->gameObject()->ActiveSelf());
}

// The chest lists before and after the action, and the slots expected to be marked. `flagged` must
// be in ascending order, because the test gathers the slots from 0 upwards and compares whole
// vectors.
struct FlagCase {
    const char* name;
    std::vector<std::pair<int, const char*>> before;
    std::vector<std::pair<int, const char*>> after;
    std::vector<int> flagged;
};

class DebugRoomFlagTest : public DebugRoomTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(DebugRoomFlagTest, OnlyTheFirstThreeSlotsWithANewOrOtherChestAreMarked) {
    const FlagCase& c = GetParam();
    // Scripted before the menu is entered, so that the client starts from the `before` list and
    // has something to compare the reloaded one with.
    server.On("/ChestsPlayer/GetProperties", FakeBackend::Answer(200, ChestList(c.before)));
    EnterMainMenu();
    // Cleared after the menu is entered, so that marks left by start-up cannot pass for marks made
    // by the added chest.
    for (int slot = 0; slot < 5; ++slot)
        Engine::Preferences::Current().DeleteKey(PlayerPrefsController::NewChestInSlotKey(slot));
    server.On("/ChestsPlayer/AddChest", FakeBackend::Answer(200, "{}"));
    server.On("/ChestsPlayer/GetProperties", FakeBackend::Answer(200, ChestList(c.after)));
    OpenRoom()->AddChest();
    Settle();
    // Five slots are read although only three may be marked; otherwise a mark on slot 3 or 4 would
    // go unnoticed.
    std::vector<int> flagged;
    for (int slot = 0; slot < 5; ++slot)
        if (Flagged(slot)) flagged.push_back(slot);
    EXPECT_EQ(flagged, c.flagged);
    // The chest data takes the whole list, the slots that get no mark included.
    EXPECT_EQ(Store::ChestsController::Current()->GetData().size(), c.after.size());
}

// In "IntoAnEmptySlot" slot 0 keeps its chest and slot 1 goes from nothing to kChestA, so {1} is
// expected. In "BeyondTheThirdSlot" slots 3 and 4 gain chests, yet the expected list is empty. The
// names become part of the test names, where googletest wants letters and digits only.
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
    // Entering the menu may already have asked for the profile, so only requests beyond this count
    // belong to the credit.
    const int profileRequests = RequestCount("/ProfilesPlayer/GetCurrentProfile");
    OpenRoom()->AddCurrencies();
    Settle();
    EXPECT_EQ(Profiles().CurrentGold(), 7) << "a refused credit changes nothing";
    EXPECT_EQ(RequestCount("/ProfilesPlayer/GetCurrentProfile"), profileRequests);

    server.On("/ProfilesPlayer/AddTestCurrency", FakeBackend::Answer(200, "{}"));
    // The reply carries full counts: gold goes from 7 to exactly 10500, with nothing added to the
    // old value.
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
    // One request is refused while the tiers get a recognisable new answer, so the old levels and
    // the new tier 3 together show that the failure stayed with its own data.
    server.On("/ProgressLevelsPlayer/GetLevels", FakeBackend::Answer(500, "{}"));
    server.On("/ProgressLevelsPlayer/GetTiers",
              FakeBackend::Answer(200, R"([{"Number":3,"LowLevel":0,"TopLevel":9}])"));
    OpenRoom()->Reload();
    // Checked before any frame is stepped, so Reload itself has to disable the button, not a later
    // update.
    EXPECT_FALSE(Room()->_backButton->IsEnabled()) << "the panel stays while a request waits";
    Settle();
    EXPECT_TRUE(Room()->_backButton->IsEnabled());
    // Exactly one more request per route: the refused one is not repeated, and none of the others
    // is skipped.
    for (std::size_t i = 0; i < routes.size(); ++i)
        EXPECT_EQ(RequestCount(routes[i]), before[i] + 1) << routes[i];
    EXPECT_EQ(Data::ServerData::ProgressLevels(), levels);
    ASSERT_TRUE(Data::ServerData::ProgressTiers());
    ASSERT_EQ(Data::ServerData::ProgressTiers()->size(), 1u);
    EXPECT_EQ(Data::ServerData::ProgressTiers()->front()->Number, 3);
    EXPECT_EQ(LogCount("var r006 = ServerAPI.Progress.GetLevels(); Error"), 1);
    EXPECT_EQ(LogCount("ServerDataReload: End"), 1);
}

TEST_F(DebugRoomTest, AnInstantVictoryMarksNewChestsCountsTheStreakAndTakesOnlyTheNewRating) {
    EnterMainMenu();
    for (int slot = 0; slot < 3; ++slot)
        Engine::Preferences::Current().DeleteKey(PlayerPrefsController::NewChestInSlotKey(slot));
    server.On("/BattlesPlayer/Victory", FakeBackend::Answer(500, "{}"));
    OpenRoom()->InstaWin();
    Settle();
    EXPECT_EQ(RequestCount("/EloPlayer/RatingCalculate"), 0) << "a refused victory ends the routine";

    Data::ServerData::Consts().Battle.IsAddChestVictory = true;
    // Set to false first, so that the true read at the end must come from this victory.
    Data::UserData::isWinCountIncrease() = false;
    // The victory count is read through this same reference after the routine, so it is expected
    // to change on this object.
    auto& profile = *Profiles().CurrentProfile();
    profile.EloRating = 700;
    profile.SoftCurrencyCount = 55;
    profile.SpecialChestVictoriesCount = 1;
    // The date is one hour in the past by the corrected server time, not the device clock; with it
    // the victory raises the count from 1 to 2.
    profile.SpecialChestReplenishedDate = VantrelLab::Nivorn::DateTime::FromTimePoint(
        Data::ServerData::CorrectedTime() - std::chrono::hours(1));
    server.On("/BattlesPlayer/Victory", FakeBackend::Answer(200, "{}"));
    server.On("/ChestsPlayer/GetProperties", FakeBackend::Answer(200, ChestList({{0, kChestA}})));
    // The reply's currency of 1 differs from the local 55 on purpose: copying the whole profile
    // would turn the gold into 1.
    server.On("/EloPlayer/RatingCalculate",
              FakeBackend::Answer(200, R"({"IsBanned":false,"EloRating":760,"SoftCurrencyCount":1})"));
    OpenRoom()->InstaWin();
    Settle();
    EXPECT_TRUE(Flagged(0));
    EXPECT_EQ(profile.SpecialChestVictoriesCount, 2);
    EXPECT_TRUE(Data::UserData::isWinCountIncrease());
    EXPECT_EQ(LastBody("/EloPlayer/RatingCalculate"), "700") << "its own rating as the opponents'";
    EXPECT_EQ(Profiles().CurrentProfile()->EloRating, 760);
    EXPECT_EQ(Profiles().CurrentGold(), 55) << "only the rating is copied";
    EXPECT_EQ(Room()->rating->text, "Rating: 760 iscalibrated: False");
}

TEST_F(DebugRoomTest, AnInstantDefeatTakesTheNewProfilesAndKeepsTheStreakMark) {
    EnterMainMenu();
    Data::ServerData::Consts().Battle.IsAddChestDefeat = false;
    // Removed first, so that the 1 read at the end is written by the defeat.
    Engine::Preferences::Current().DeleteKey(PlayerPrefsController::WINSTREAK_ADD_ONE);
    server.On("/BattlesPlayer/Defeat", FakeBackend::Answer(200, "{}"));
    server.On("/ChestsPlayer/GetProperties", FakeBackend::Answer(200, ChestList({{1, kChestB}})));
    // Two ratings tell the steps apart: 500 comes with the reloaded profile and 480 with the
    // calculation. The body "500" therefore shows that the reload ends before the rating is asked
    // for.
    server.On(
        "/ProfilesPlayer/GetCurrentProfile",
        FakeBackend::Answer(200, R"({"IsBanned":false,"EloRating":500,"SpecialChestVictoriesCount":2})"));
    server.On(
        "/EloPlayer/RatingCalculate",
        FakeBackend::Answer(200, R"({"IsBanned":false,"EloRating":480,"SpecialChestVictoriesCount":2})"));
    OpenRoom()->InstaLose();
    Settle();
    EXPECT_FALSE(Flagged(1)) << "defeats give no chests here: the list is only reloaded";
    EXPECT_EQ(LastBody("/EloPlayer/RatingCalculate"), "500");
    EXPECT_EQ(Profiles().CurrentProfile()->EloRating, 480);
    EXPECT_EQ(Engine::Preferences::Current().GetInt(PlayerPrefsController::WINSTREAK_ADD_ONE, 0), 1);
}

// `controller` is the path segment the id should lead to, and `provider` is the sign-in expected
// afterwards, also when the account does not exist.
struct AccountCase {
    const char* name;
    const char* id;
    const char* controller;
    bool exists;
    Data::LoginProvider provider;
};

class DebugRoomAccountTest : public DebugRoomTest, public ::testing::WithParamInterface<AccountCase> {};

TEST_P(DebugRoomAccountTest, AnIdBeginningWithGSignsInThroughTheGameServices) {
    const AccountCase& c = GetParam();
    EnterMainMenu();
    Data::UserData::SetLogedWith(Data::LoginProvider::Native);
    const std::string controller = c.controller;
    server.On("/" + controller + "/CheckAccount",
              FakeBackend::Answer(200, c.exists ? R"({"Value":true})" : R"({"Value":false})"));
    // Login would succeed even for the unknown account, so only the count of requests shows that
    // it was not tried.
    server.On("/" + controller + "/Login",
              FakeBackend::Answer(200, R"({"AccountId":"0f0f0f0f-0000-0000-0000-000000000009"})"));
    const int logins = RequestCount("/" + controller + "/Login");
    const int nativeLogoffs = RequestCount("/NativeAuth/Logoff");
    TestRoom* room = OpenRoom();
    room->idInputField->SetValue("");
    room->LoginAs();
    // Read with no frame stepped in between, so a routine started for the empty id would still be
    // counted.
    EXPECT_EQ(room->RunningRequests(), 0) << "an empty id starts nothing";
    room->idInputField->SetValue(c.id);
    room->LoginAs();
    Settle();
    // One more logoff is expected in all three cases, the unknown account included.
    EXPECT_EQ(RequestCount("/NativeAuth/Logoff"), nativeLogoffs + 1) << "the device sign-in ends first";
    // The id travels as a bare JSON string: g42 is sent with its quotes, not inside an object.
    EXPECT_TRUE(Sent("/" + controller + "/CheckAccount", "\"" + std::string(c.id) + "\""));
    EXPECT_EQ(RequestCount("/" + controller + "/Login"), logins + (c.exists ? 1 : 0));
    EXPECT_EQ(Data::UserData::LogedWith(), c.provider);
    EXPECT_EQ(LogCount("Load Player Data: Finish"), c.exists ? 1 : 0);
}

// "g42" goes to GoogleAuth, while "device-7" and "absent" go to NativeAuth. "absent" ends as
// Native because the test set that beforehand and no login follows.
INSTANTIATE_TEST_SUITE_P(
    Ids, DebugRoomAccountTest,
    ::testing::Values(AccountCase{"GameServices", "g42", "GoogleAuth", true, Data::LoginProvider::Google},
                      AccountCase{"Device", "device-7", "NativeAuth", true, Data::LoginProvider::Native},
                      AccountCase{"Unknown", "absent", "NativeAuth", false, Data::LoginProvider::Native}),
    [](const auto& info) { return std::string(info.param.name); });

// `deleted` stands for both effects at once: the application is asked to quit and the preferences
// are gone.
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
    // One key stands for the preferences. The refused case expects it to be still there, so it has
    // to exist once the menu has been entered.
    EXPECT_EQ(PlayerPrefsController::HasKey(PlayerPrefsController::ACCEPT_PRIVACY_POLICY), !c.deleted);
}

INSTANTIATE_TEST_SUITE_P(Replies, DebugRoomDeletionTest,
                         ::testing::Values(DeletionCase{200, true}, DeletionCase{500, false}));

}  // namespace
}  // namespace Quornix::Testing
