/*
 * Checks the win-streak widget in its three situations: counting up after a won battle, handing
 * over a chest at the goal, and counting down while locked. A test sets the client's profile copy
 * first, then creates a widget and steps frames, because the widget's sequence starts on the frame
 * after its creation. Chests are instead added to the backend's store, and the client sees them
 * only after the chest controller has updated.
 */
#include <chrono>

#include "data/ServerData.h"
#include "data/UserData.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Resources.h"
#include "store/StoreTemplates.h"
#include "store/chests/ChestsController.h"
#include "store/chests/WinstreakWidget.h"
#include "store/rewards/RewardManager.h"
#include "tests/fixtures/client/StoreFixture.h"

namespace Quornix::Testing {
namespace {

using namespace std::chrono_literals;
using Store::WinstreakWidget;

const N::Guid kEpicChest = *N::Guid::Parse("2005b1da-4be3-5eb1-8dbb-e32cb7cfe4bf");

class WinstreakWidgetTest : public StoreFixture {
protected:
    void SetUp() override {
        Launch();
        // The main menu's own widget reloads the profile once; let that land first.
        Seconds(1);
        // Fixes the goal that the labels and the counts 5 and 6 rely on; it has to follow Launch,
        // which loads the server data.
        Data::ServerData::Consts().Battle.VictoryForSpecialRewardCount = 5;
    }
    // Fetches the profile anew on each call, since a reload puts another object in its place.
    static N::Profile& Local() { return *Data::UserData::profileController()->CurrentProfile(); }
    // A fresh widget, as the main menu makes one on each load; its sequence starts at the next frame.
    WinstreakWidget* Make() {
        Engine::GameObject* go =
            client->app.GetResources().Instantiate(Store::StoreTemplates::kWinstreakWidget, nullptr);
        return go ? go->GetComponent<WinstreakWidget>() : nullptr;
    }
    static std::string Count(const WinstreakWidget& w) { return w._chestProgressLabel->text; }
};

TEST_F(WinstreakWidgetTest, AWonBattleCountsUpFromTheOldCount) {
    // A count of 3 starts from 3 - 1 = 2, but 0 stays at 0 and does not start from -1.
    for (const auto& [count, before, after] : {std::tuple{3, "2/5", "3/5"}, std::tuple{0, "0/5", "0/5"}}) {
        Local().SpecialChestVictoriesCount = count;
        Local().SpecialChestReplenishedDate.reset();
        // The flag asks for one count-up; the widget clears it on its first frame, so each case
        // sets it again.
        Data::UserData::isWinCountIncrease() = true;
        WinstreakWidget* widget = Make();
        ASSERT_TRUE(widget);
        Frame();
        EXPECT_EQ(Count(*widget), before);
        EXPECT_TRUE(widget->_collider->ActiveSelf()) << "the menu is blocked while it counts";
        EXPECT_FALSE(Data::UserData::isWinCountIncrease());
        Seconds(1);
        EXPECT_EQ(Count(*widget), after);
        EXPECT_FALSE(widget->_collider->ActiveSelf());
        EXPECT_TRUE(widget->_available->ActiveSelf());
        Engine::Object::Destroy(widget->gameObject());
        Frame();
    }
}

TEST_F(WinstreakWidgetTest, TheChestJumpsOutOnceTheGoalIsReachedAndIsOpened) {
    Local().SpecialChestReplenishedDate.reset();
    Local().SpecialChestVictoriesCount = 5;
    EXPECT_EQ(Make() ? 0 : 1, 0);
    Seconds(2);
    EXPECT_FALSE(Store::RewardManager::Instance()->CyclesStarted()) << "no chest held: no jump-out";

    ASSERT_TRUE(serverStore->AddChest(ProfileId(), 100, kEpicChest, *N::DateTime::FromUnixMilliseconds(0)));
    ASSERT_TRUE(Run(Store::ChestsController::Current()->UpdateData()));
    // 5 meets the goal exactly and 6 passes it; either way one chest is handed over and the stored
    // count ends at 0, with no win carried over.
    for (int count : {5, 6}) {
        SCOPED_TRACE(count);
        Local().SpecialChestVictoriesCount = count;
        WinstreakWidget* widget = Make();
        // Opening the chest brings up rewards that wait for a tap, so PlayUntil dismisses them
        // while it waits.
        ASSERT_TRUE(PlayUntil([&] { return widget->ChestsHandedOver() == 1; }, 500));
        ASSERT_TRUE(PlayUntil([] { return Store::RewardManager::Instance()->CyclesEnded() >= 1; }));
        // The second pass starts with 1 + 1 = 2 stored chests, and opening one brings them back to
        // 1.
        EXPECT_TRUE(serverStore->Chests(ProfileId()).size() == 1)
            << "the slot chest stays, the streak chest went";
        const N::Profile server = ServerProfile();
        EXPECT_EQ(server.SpecialChestVictoriesCount, 0);
        ASSERT_TRUE(server.SpecialChestReplenishedDate);
        // Another chest for the count above the goal.
        ASSERT_TRUE(
            serverStore->AddChest(ProfileId(), 100, kEpicChest, *N::DateTime::FromUnixMilliseconds(0)));
        ASSERT_TRUE(Run(Store::ChestsController::Current()->UpdateData()));
        Engine::Object::Destroy(widget->gameObject());
        Frame();
    }
}

TEST_F(WinstreakWidgetTest, ALockedChestCountsDownToItsReplenishDate) {
    Local().SpecialChestVictoriesCount = 1;
    // The extra 500 ms keeps at least two hours remaining while the two frames below run, so the
    // clock still reads 02:00:00.
    Local().SpecialChestReplenishedDate =
        N::DateTime::FromTimePoint(Data::ServerData::CorrectedTime() + 2h + 500ms);
    WinstreakWidget* widget = Make();
    Frame();
    Frame();
    EXPECT_FALSE(widget->_available->ActiveSelf());
    EXPECT_TRUE(widget->_notAvailable->ActiveSelf());
    EXPECT_EQ(widget->_winstreakTimer->_clock->text, "02:00:00");
    Engine::Object::Destroy(widget->gameObject());
    Frame();

    Local().SpecialChestReplenishedDate = N::DateTime::FromTimePoint(Data::ServerData::CorrectedTime() + 2s);
    widget = Make();
    // With a 2 s lock, the looks at about 1 s and 3 s fall on either side of its end.
    Seconds(1);
    EXPECT_TRUE(widget->_notAvailable->ActiveSelf());
    Seconds(2);
    EXPECT_TRUE(widget->_available->ActiveSelf()) << "available when the countdown ends";
    EXPECT_FALSE(widget->_winstreakTimer->gameObject()->ActiveSelf());
}

}  // namespace
}  // namespace Quornix::Testing
