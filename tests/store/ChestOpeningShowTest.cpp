/*
 * Checks what a player sees while a chest is opened: the reward card that counts tickets up, and
 * the fake chest that breaks open. The card tests share one owned weapon, put at level 2 in SetUp,
 * and Card sets its ticket stack to the total after the credit before building the card. The card
 * then works back to the count it starts from. The chest test builds its own small object tree
 * instead of using a template.
 */
#include "foundation/settings/PlayerPrefsController.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Resources.h"
#include "platform/ui/Localization.h"
#include "store/StoreTemplates.h"
#include "store/chests/ChestShower.h"
#include "store/rewards/ChestRewardCardController.h"
#include "tests/fixtures/client/StoreFixture.h"

namespace Quornix::Testing {
namespace {

using Store::ChestRewardCardController;

class ChestOpeningShowTest : public StoreFixture {
protected:
    void SetUp() override {
        Launch();
        // The player's first weapon, owned at level number 2.
        auto* weapons = Data::UserData::weaponsController();
        ASSERT_TRUE(weapons && !weapons->GetData().empty());
        owned = weapons->GetData().front();
        ASSERT_TRUE(owned->Item && owned->Item->Levels);
        // Level 2 makes level 3 the next one, which is the level and the price the card tests
        // expect to see.
        for (const auto& row : *owned->Item->Levels)
            if (row->LevelNumber == 2) owned->Level = row;
        weapon = owned->Item->Id;
    }
    // The reward card after `added` cards were credited to a stack that held `before`. The fixture's
    // price of level 3 of a Simple item is 10 cards.
    ChestRewardCardController* Card(int before, int added) {
        // The stack gets the total because a card is built after the credit, while InitReward is
        // told just the added part. With 5 before and 5 added the stack holds 10 and the card
        // starts at 5.
        if (auto stack = Data::UserData::weaponTickets()->GetTickets(weapon)) stack->Count = before + added;
        auto* go = client->app.GetResources().Instantiate(Store::StoreTemplates::kItemCard);
        auto* card = go->GetComponent<ChestRewardCardController>();
        card->InitReward(weapon, added);
        return card;
    }
    // The upgrade mark is kept per weapon category, not per weapon, so weapons of one category
    // share a key.
    std::string UpgradeKey() const {
        return std::string(Foundation::PlayerPrefsController::UPGRADE_WEAPON) + "_" +
               std::string(N::EnumName(owned->Item->Category));
    }

    // Shared with the player's data: changing its Level here changes what cards built afterwards
    // show.
    std::shared_ptr<N::Weapons::WeaponProfileRelation> owned;
    N::Guid weapon;
};

TEST_F(ChestOpeningShowTest, AWeaponCardCountsUpToTheCardsHeldAndMarksAnUpgradeWhenItIsReached) {
    // The price of 10 cards holds for Simple items, so another rarity would make the numbers below
    // meaningless.
    ASSERT_EQ(owned->Item->Rarity, N::RarityLevel::Simple);
    struct Case {
        int before;
        // Whether before + 5 reaches 10: 5 gives 10 and 6 gives 11, both enough; 4 gives 9, one
        // short.
        bool upgradable;
    };
    // 5 cards in the reward toward the 10 of the next level.
    for (const Case& c : {Case{5, true}, Case{6, true}, Case{4, false}}) {
        SCOPED_TRACE(c.before);
        // The key outlasts the card, so a mark left by an earlier row would make the row that
        // starts at 4 fail.
        Foundation::PlayerPrefsController::DeleteKey(UpgradeKey());
        ChestRewardCardController* card = Card(c.before, 5);
        EXPECT_EQ(card->_level->text, UI::Localization::Get("LevelFull") + " 3");
        EXPECT_EQ(card->_fillingLabel->text, std::to_string(c.before) + "/10");
        EXPECT_FLOAT_EQ(card->_filling->fillAmount, c.before / 10.0f);
        EXPECT_EQ(card->_cardAddetLabel->text, "x5");
        // Checked before the count-up starts: InitReward already sets the mark, from the total and
        // not from the number on show.
        EXPECT_EQ(Foundation::PlayerPrefsController::HasKey(UpgradeKey()), c.upgradable);
        card->StartTicketCountUpAnimation();
        Seconds(1.0);
        EXPECT_EQ(card->ShownCount(), c.before) << "nothing during the delay";
        // The delay and the count-up take a second each; the extra 0.02 carries the clock past the
        // end of the second one.
        Seconds(1.02);
        EXPECT_EQ(card->ShownCount(), c.before + 5) << "one second after the delay";
        EXPECT_EQ(card->_fillingLabel->text, std::to_string(c.before + 5) + "/10");
        card->HideThisReward();
    }
}

TEST_F(ChestOpeningShowTest, AnUnlockShowsNoBarAndAMaximalItemShowsPlainCounts) {
    // Zero added cards is what makes this an unlock; the 3 cards held don't matter to it.
    ChestRewardCardController* unlock = Card(3, 0);
    EXPECT_TRUE(unlock->IsUnlock());
    EXPECT_EQ(unlock->_level->text, UI::Localization::Get("ui.roadmap.unlock"));
    EXPECT_FALSE(unlock->_filling->gameObject()->ActiveSelf());
    EXPECT_FALSE(unlock->_cardAddetLabel->gameObject()->ActiveSelf());
    unlock->StartTicketCountUpAnimation();
    Seconds(2.1);
    EXPECT_EQ(unlock->ShownCount(), 0) << "no count-up";

    // With level 9 as the current one there is no next price, so the label drops the "/10" part
    // and the bar is full from the start. The count still runs, from 3 to 8.
    for (const auto& row : *owned->Item->Levels)
        if (row->LevelNumber == 9) owned->Level = row;
    ChestRewardCardController* top = Card(3, 5);
    EXPECT_EQ(top->_fillingLabel->text, "3");
    EXPECT_FLOAT_EQ(top->_filling->fillAmount, 1);
    top->StartTicketCountUpAnimation();
    Seconds(2.1);
    EXPECT_EQ(top->_fillingLabel->text, "8");
}

TEST_F(ChestOpeningShowTest, AFakeChestBreaksAfterTwoSecondsAndLeavesAnEmptyOne) {
    auto* go = Engine::GameObject::Create("ResultChest");
    const auto model = [&](const char* name) {
        auto* m = Engine::GameObject::Create(name);
        m->transform()->SetParent(go->transform(), false);
        m->SetActive(false);
        return m;
    };
    // Kept inactive until the models are assigned, so the component is first active with its
    // fields in place.
    go->SetActive(false);
    auto* shower = go->AddComponent<Store::ChestShower>();
    shower->_emptyChest = model("Empty");
    shower->_woodChest = model("Wood");
    shower->_blueChest = model("Blue");
    shower->_pinkChest = model("Pink");
    shower->woodDestroyingVFX = model("WoodVfx");
    shower->blueDestroyingVFX = model("BlueVfx");
    go->SetActive(true);
    shower->ShowNewChest(N::RarityLevel::Epic);
    EXPECT_TRUE(shower->_pinkChest->ActiveSelf());
    shower->ShowNewChest(N::RarityLevel::Special);
    EXPECT_TRUE(shower->_pinkChest->ActiveSelf()) << "another rarity leaves the model";

    int called = 0;
    shower->ShowFakeChest([&] { ++called; });
    // The fake chest may be wood or blue, so the test reads which one came up and later expects
    // the effect of that same colour.
    const bool blue = shower->_blueChest->ActiveSelf();
    EXPECT_NE(blue, shower->_woodChest->ActiveSelf());
    EXPECT_FALSE(shower->_pinkChest->ActiveSelf());
    Seconds(1.9);
    EXPECT_FALSE(shower->woodDestroyingVFX->ActiveSelf() || shower->blueDestroyingVFX->ActiveSelf());
    EXPECT_EQ(called, 0);
    // 1.9 and 0.2 seconds bracket the break at two seconds: nothing has happened before it, and
    // the effect, the empty chest and the callback are there just after.
    Seconds(0.2);
    EXPECT_TRUE((blue ? shower->blueDestroyingVFX : shower->woodDestroyingVFX)->ActiveSelf());
    EXPECT_TRUE(shower->_emptyChest->ActiveSelf());
    EXPECT_EQ(called, 1);
    Seconds(3);
    EXPECT_EQ(called, 1);
}

}  // namespace
}  // namespace Quornix::Testing
