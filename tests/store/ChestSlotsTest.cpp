/*
 * Checks how held chests are sorted into slots and how the main menu's strip shows them. The tests
 * put handmade chests into the current ChestsController through Hold, then query the controller or
 * call ShowChests and read the views. Holding chests doesn't redraw the strip by itself; that
 * takes ShowChests or the main menu's return to the top. Opening times are set against the
 * server's corrected time, the clock the countdowns are measured by.
 */
#include <chrono>

#include "data/ServerData.h"
#include "foundation/settings/PlayerPrefsController.h"
#include "menu/MainMenuWindow.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/storage/Preferences.h"
#include "store/chests/ChestsController.h"
#include "store/chests/MainMenuWindowChests.h"
#include "tests/fixtures/client/StoreFixture.h"

namespace Quornix::Testing {
namespace {

using Store::ChestsController;
using Relation = N::Chests::ChestProfileRelation;

class ChestSlotsTest : public StoreFixture {
protected:
    void SetUp() override { Launch(); }

    // Leaves OpeningTime empty, which means that the opening hasn't been started. The received
    // time matters just for the order of the general chests.
    static std::shared_ptr<Relation> Chest(int slot, N::RarityLevel rarity = N::RarityLevel::Simple,
                                           N::ChestKind kind = N::ChestKind::NotCycled,
                                           std::int64_t receivedMs = 0) {
        auto chest = std::make_shared<Relation>();
        chest->Slot = slot;
        chest->ChestId = N::Guid::New();
        chest->Chest = std::make_shared<N::Chests::ChestItemModel>();
        chest->Chest->Id = chest->ChestId;
        chest->Chest->Rarity = rarity;
        chest->Chest->Kind = kind;
        chest->ReceivedTime = *N::DateTime::FromUnixMilliseconds(receivedMs);
        return chest;
    }
    // A chest that opened `seconds` before now on the server's time (negative: still opening).
    static std::shared_ptr<Relation> Opening(int slot, double secondsLeft) {
        // A positive secondsLeft puts the opening time in the future: 60 is a chest that opens in
        // a minute, -5 one that became ready five seconds ago.
        auto chest = Chest(slot);
        const auto at = Data::ServerData::CorrectedTime() +
                        std::chrono::duration_cast<std::chrono::system_clock::duration>(
                            std::chrono::duration<double>(secondsLeft));
        chest->OpeningTime = N::DateTime::FromTimePoint(at);
        return chest;
    }
    // Replaces the whole set held by the controller, so chests from an earlier call are gone.
    static void Hold(N::RecordList<Relation> chests) {
        ChestsController::Current()->SetData(std::move(chests));
    }
    static Store::MainMenuWindowChests* Strip() {
        return Engine::GameObject::FindObjectOfType<Store::MainMenuWindowChests>(true);
    }
    // The view index is the slot number. An index past the strip's views is out of bounds here,
    // while ShowChests merely logs such a slot.
    static std::string Clock(int view) {
        return Strip()->_chests[static_cast<std::size_t>(view)]->_timer->_clock->text;
    }
};

TEST_F(ChestSlotsTest, SlotQueriesKeepTheThreeRangesApart) {
    ChestsController& chests = *ChestsController::Current();
    // Received last but put first in the list, so a result in plain list order would fail. The two
    // chests received at 1000 then show that equal times keep their list order.
    const auto late = Chest(3, N::RarityLevel::Simple, N::ChestKind::NotCycled, 2000);
    const auto first = Chest(99, N::RarityLevel::Simple, N::ChestKind::NotCycled, 1000);
    const auto second = Chest(1, N::RarityLevel::Simple, N::ChestKind::NotCycled, 1000);
    const auto streak = Chest(100);
    const auto plain = Chest(-1);
    const auto pack = Chest(-2, N::RarityLevel::Middle, N::ChestKind::CardPack);
    const auto oldest = Chest(-3);
    Hold({late, first, streak, plain, second, pack, oldest});
    EXPECT_EQ(chests.GetChestBySlot(99), first);
    EXPECT_EQ(chests.GetChestBySlot(100), streak);
    EXPECT_EQ(chests.GetChestBySlot(-1), plain);
    EXPECT_EQ(chests.GetGeneralChests(), (N::RecordList<Relation>{first, second, late}))
        << "oldest first, equal times in list order; 100 and -1 are not general";
    EXPECT_EQ(chests.GetWinstreakChest(), streak);
    // Of the slots -1, -2 and -3 the chest in -3 is returned. All three have the same received
    // time, so the time can't be what sets it apart.
    EXPECT_EQ(ChestsController::GetNewestChestInNegativeSlot(), oldest);
    // Found by its kind: the pack sits in the middle slot, and a plain chest comes before it in
    // the list.
    EXPECT_EQ(ChestsController::GetCardPackChest(), pack);
    EXPECT_FALSE(chests.IsHaveAnyOpeningChest());

    Hold({first, plain, oldest});
    EXPECT_EQ(ChestsController::GetCardPackChest(), plain) << "no card pack: the first pending in list order";
    Hold({first, streak});
    EXPECT_FALSE(ChestsController::GetCardPackChest());
    EXPECT_FALSE(ChestsController::GetNewestChestInNegativeSlot());
    EXPECT_TRUE(client->app.GetLog().Contains("No pending chest is held"));
    Hold({Opening(0, 60), streak});
    EXPECT_TRUE(chests.IsHaveAnyOpeningChest());
    // The chest opening in slot 0 must not lend its time to the one in slot 100.
    EXPECT_FALSE(chests.GetWinstreakChest()->OpeningTime);
}

TEST_F(ChestSlotsTest, CountdownsShowTheTimeOfDayLeftAndTurnReady) {
    // The extra half second keeps the whole seconds steady until the labels are read. 86400.5 is
    // cut to 86400, a full day, and reads "00:00:00"; 90061.5 leaves 3661 seconds past the day and
    // reads "01:01:01".
    Hold({Opening(0, 86399.5), Opening(1, 86400.5), Opening(2, 90061.5), Opening(3, 0.5)});
    Strip()->ShowChests();
    EXPECT_EQ(Clock(0), "23:59:59");
    EXPECT_EQ(Clock(1), "00:00:00");
    EXPECT_EQ(Clock(2), "01:01:01");
    EXPECT_EQ(Clock(3), "00:00:00");
    auto& view = *Strip()->_chests[3];
    EXPECT_FALSE(view._readyLabel->ActiveSelf());
    Seconds(0.4);
    // A clock at "00:00:00" isn't ready yet: 0.1 of the half second is still left here, and the
    // next 0.2 seconds pass it.
    EXPECT_FALSE(view._readyLabel->ActiveSelf());
    Seconds(0.2);
    EXPECT_TRUE(view._readyLabel->ActiveSelf()) << "about half a second later";
    EXPECT_FALSE(view._timer->gameObject()->ActiveSelf());

    // A refresh moves a running countdown instead of starting another; a passed time shows ready at once.
    Hold({Opening(0, 100.5), Opening(1, -5)});
    Strip()->ShowChests();
    Seconds(2.0);
    // 100.5 less 2 leaves 98.5 seconds, "00:01:38", or one more if the label's next update is
    // still due. The countdown from the first part, if it still ran, would be near 23:59:56.
    EXPECT_TRUE(Clock(0) == "00:01:38" || Clock(0) == "00:01:39") << Clock(0);
    EXPECT_TRUE(Strip()->_chests[1]->_readyLabel->ActiveSelf());
    EXPECT_FALSE(Strip()->_chests[1]->_timer->gameObject()->ActiveSelf());
}

TEST_F(ChestSlotsTest, EmptySlotsHideAndANewChestShakesOnce) {
    Hold({Chest(0), Chest(2, N::RarityLevel::Epic), Chest(7)});
    // Marks slot 2 as holding a new chest. It has to be set before ShowChests, which uses the mark
    // up and deletes the key.
    Engine::Preferences::Of(client->app).SetInt(Foundation::PlayerPrefsController::NewChestInSlotKey(2), 1);
    Strip()->ShowChests();
    const auto& views = Strip()->_chests;
    EXPECT_TRUE(views[0]->gameObject()->ActiveSelf());
    EXPECT_FALSE(views[1]->gameObject()->ActiveSelf());
    EXPECT_TRUE(views[2]->gameObject()->ActiveSelf());
    EXPECT_TRUE(views[2]->_pinkChest->ActiveSelf());
    EXPECT_FALSE(views[2]->_woodChest->ActiveSelf());
    EXPECT_TRUE(client->app.GetLog().Contains("Slot 7 has no view")) << "a chest without a view is logged";
    EXPECT_TRUE(views[2]->_anim->GetBool(Store::ChestInSlot::NEW_CHEST_TRIGGER));
    EXPECT_FALSE(views[0]->_anim->GetBool(Store::ChestInSlot::NEW_CHEST_TRIGGER));
    EXPECT_FALSE(
        Foundation::PlayerPrefsController::HasKey(Foundation::PlayerPrefsController::NewChestInSlotKey(2)));
    // The flag is set during the refresh, but the animator needs a frame to go into the shaking
    // state.
    Frame();
    EXPECT_TRUE(views[2]->_anim->IsInState("Shake"));
    views[2]->OnChestClick();
    // With the key deleted, this refresh has no mark left that could start the shake again.
    Strip()->ShowChests();
    Frame();
    EXPECT_FALSE(views[2]->_anim->IsInState("Shake")) << "the second refresh does not shake it";
}

TEST_F(ChestSlotsTest, TheStripRefillsWhenTheMainMenuComesBackOnTop) {
    auto* windows = Foundation::WindowManager::Instance();
    // Held without a call to ShowChests, so the chest in slot 1 can appear later just by the
    // strip's own refresh.
    Hold({Chest(1)});
    windows->ShowWindow<Store::RewardWindow>();
    EXPECT_FALSE(Strip()->_chests[1]->gameObject()->ActiveSelf()) << "another window on top: no refresh";
    windows->HideWindow(std::type_index(typeid(Store::RewardWindow)));
    EXPECT_TRUE(Strip()->_chests[1]->gameObject()->ActiveSelf());
    EXPECT_FALSE(Strip()->_chests[0]->gameObject()->ActiveSelf());
}

}  // namespace
}  // namespace Quornix::Testing
