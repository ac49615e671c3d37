/*
 * Checks how the player's data get loaded after sign-in: Init starts the work on a routine host,
 * frames are pumped while the fake backend replies, and IsReady turns true once the inventory
 * controllers have reported. Request counts per route show that nothing is fetched twice or left
 * out. The tests also cover failed loads, a reload on a profile update, a repeated Init and the
 * start-up step that waits for the data.
 */
#include <gtest/gtest.h>

#include "data/StoreItemData.h"
#include "data/UserDataLoadStep.h"
#include "store/chests/ChestsController.h"
#include "tests/fixtures/client/SignInFixture.h"

namespace Quornix::Testing {
namespace {

using Data::UserData;

// The inventory requests of one full load. Tests expect a count of 1 for each after Init and 2
// after a reload, so a new controller with its own route belongs here too.
const std::vector<std::string> kInventoryRoutes = {
    "SlotsPlayer/GetSlotCharacters",     "CharactersPlayer/GetProperties",
    "WeaponPlayer/GetProperties",        "TicketsPlayer/GetCharacterProperties",
    "TicketsPlayer/GetWeaponProperties", "BoostersPlayer/GetCharacterProperties",
    "ChestsPlayer/GetProperties"};

class UserDataTest : public SignInFixture {
protected:
    // The account is stored under this client's device id, so the native sign-in finds it. The 2
    // comes back as CurrentLevel() in the first test.
    void SetUp() override { backend.AddAccount("NativeAuth", device, {2}); }
};

TEST_F(UserDataTest, ReadyOnceAllSevenControllersHaveLoaded) {
    UserData::Init(*host);
    EXPECT_FALSE(UserData::IsReady());
    ASSERT_TRUE(Pump([] { return UserData::IsReady(); }));
    EXPECT_EQ(UserData::LoadReportCount(), UserData::DATA_CONTROLLER_COUNT);
    for (const auto& route : kInventoryRoutes) EXPECT_EQ(backend.Count(route), 1) << route;
    EXPECT_TRUE(UserData::slotsController() && UserData::charactersController() &&
                UserData::weaponsController() && UserData::characterTickets() && UserData::weaponTickets() &&
                UserData::boostersController() && Store::ChestsController::Current());
    EXPECT_EQ(UserData::CurrentLevel(), 2);
}

TEST_F(UserDataTest, AFailedLoadStillReportsAndLeavesNoRecords) {
    // Set before Init so that the first request already fails. A failed load has to report as
    // well, or readiness would never be reached.
    backend.Fail("ChestsPlayer/GetProperties");
    UserData::Init(*host);
    ASSERT_TRUE(Pump([] { return UserData::IsReady(); }));
    EXPECT_TRUE(Store::ChestsController::Current()->GetData().empty());
    EXPECT_TRUE(LogHas("ChestsController load failed"));
}

TEST_F(UserDataTest, AControllerThatCannotBeMadeIsLoggedAndHoldsNothingBack) {
    // The factory returns null. The extra entry still counts as one report, hence the + 1 below.
    UserData::AddInventoryController([] { return std::unique_ptr<Data::InventoryController>(); });
    UserData::Init(*host);
    ASSERT_TRUE(Pump([] { return UserData::IsReady(); }));
    EXPECT_EQ(UserData::LoadReportCount(), UserData::DATA_CONTROLLER_COUNT + 1);
    EXPECT_TRUE(LogHas("could not be made"));
}

TEST_F(UserDataTest, ANewCurrentProfileReloadsEveryControllerThenRaisesOnUpdateData) {
    UserData::Init(*host);
    ASSERT_TRUE(Pump([] { return UserData::IsReady(); }));
    int updates = 0;
    // Subscribed only after the first load is ready, so the counter sees just the reload.
    UserData::OnUpdateData().Add([&] { ++updates; });
    UserData::profileController()->UpdateData();
    ASSERT_TRUE(Pump([&] { return updates > 0; }));
    for (const auto& route : kInventoryRoutes) EXPECT_EQ(backend.Count(route), 2) << route;
    // One more second of client time gives a surplus notification the chance to show up before the
    // count is checked.
    PumpFor(1);
    EXPECT_EQ(updates, 1);
    EXPECT_TRUE(UserData::IsReady());
}

TEST_F(UserDataTest, ASecondInitLeavesTheRunningSignInAlone) {
    UserData::Init(*host);
    // Called before any frame is pumped, while the first sign-in is still under way; one request
    // per route proves that it was not restarted.
    UserData::Init(*host);
    ASSERT_TRUE(Pump([] { return UserData::IsReady(); }));
    EXPECT_EQ(backend.Count("NativeAuth/CheckAccount"), 1);
    EXPECT_EQ(backend.Count("SlotsPlayer/GetSlotCharacters"), 1);
}

TEST_F(UserDataTest, TheLoadStepSucceedsTheFrameAfterTheDataAreReady) {
    Data::UserDataLoadStep* step = nullptr;
    Engine::GameObject::Build(
        "Step", [&](Engine::GameObject& go) { step = go.AddComponent<Data::UserDataLoadStep>(); });
    EXPECT_EQ(step->state, Foundation::GameStartStep::State::READY_TO_START);
    EXPECT_STREQ(step->DisplayName(), "User data Loading");
    step->ProcessStep();
    EXPECT_EQ(step->state, Foundation::GameStartStep::State::IN_PROGRESS);
    ASSERT_TRUE(Pump([] { return UserData::IsReady(); }));
    // Pumping stops as soon as the data are ready, before the step has had a frame to notice. The
    // next wait allows it three frames at most.
    EXPECT_NE(step->state, Foundation::GameStartStep::State::SUCCESS);
    ASSERT_TRUE(Pump([&] { return step->state == Foundation::GameStartStep::State::SUCCESS; }, 3));
}

}  // namespace
}  // namespace Quornix::Testing
