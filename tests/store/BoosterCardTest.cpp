/*
 * Checks the look of a booster card, its purchase click and its countdown, on a card instantiated
 * from the store template under the bank window's gem grid. Each test takes a fresh card from
 * NewCard once Launch has run, then drives it by direct calls instead of taps on the screen. A
 * card has an active and an inactive half; a purchase switches from the first to the second, so
 * the picture to compare moves with it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/util/StaticUtilites.h"
#include "foundation/windows/WindowManager.h"
#include "platform/engine/core/Resources.h"
#include "store/StoreTemplates.h"
#include "store/bank/BankWindow.h"
#include "store/bank/BoosterTimer.h"
#include "store/bank/ProductBooster.h"
#include "tests/fixtures/client/StoreFixture.h"

namespace Quornix::Testing {
namespace {

using Store::BoosterTimer;
using Store::ProductBooster;
using BoosterType = ProductBooster::BoosterType;
using N::Boosters::BoosterState;

// The first test expects this id to give the hero_Terminator picture. The weapon rows pass the
// same id and get double_barrel_gun, so the booster type takes part in choosing the picture.
const N::Guid kTerminator = *N::Guid::Parse("79660f0c-b9ab-5825-9105-178fae27a6f5");

// A booster card made from its template in the bank's pad, as the bank would hold one.
class BoosterCardTest : public StoreFixture {
protected:
    void SetUp() override { Launch(); }

    // Returns null when the bank window or the new object is missing, so callers assert the
    // result. The check inside is an EXPECT because gtest's ASSERT macros return without a value
    // and can't stand in a function that returns a pointer.
    ProductBooster* NewCard() {
        auto* bank = Foundation::WindowManager::Instance()->GetWindowByType<Store::BankWindow>();
        EXPECT_TRUE(bank);
        if (!bank) return nullptr;
        Engine::GameObject* go = Engine::Application::Require().GetResources().Instantiate(
            Store::StoreTemplates::kProductBooster, bank->gemsGrid->transform());
        return go ? go->GetComponent<ProductBooster>() : nullptr;
    }
};

TEST_F(BoosterCardTest, AnOnSaleCardShowsItsItemAndAPurchaseGreysItBeforeTheCallback) {
    ProductBooster* card = NewCard();
    ASSERT_TRUE(card);
    // Must be read before Init, which widens the picture; read later it would already hold the
    // enlarged width.
    const int iconWidth = card->_hero->width;
    std::vector<std::string> calls;
    card->Init(kTerminator, N::RarityLevel::Epic, "10", BoosterType::Hero, BoosterState::OnSale,
               [&](const N::Guid& item, BoosterType type) {
                   EXPECT_EQ(item, kTerminator);
                   EXPECT_EQ(type, BoosterType::Hero);
                   EXPECT_FALSE(card->_cardActive->ActiveSelf()) << "greyed before the callback";
                   calls.push_back("bought");
               });
    EXPECT_TRUE(card->gameObject()->ActiveSelf());
    EXPECT_TRUE(card->_cardActive->ActiveSelf());
    EXPECT_FALSE(card->_cardInactive->ActiveSelf());
    EXPECT_EQ(card->gameObject()->Name(), "Epic");
    EXPECT_EQ(card->_hero->mainTexture, "UI/Textures/Cards/Characters/hero_Terminator");
    // The picture grows to 175 percent in integer arithmetic, fraction dropped: a width of 101
    // becomes 176.
    EXPECT_EQ(card->_hero->width, iconWidth * 175 / 100);
    EXPECT_EQ(card->_background2->mainTexture,
              Foundation::StaticUtilites::GetCardBackgroundName(N::RarityLevel::Epic));

    card->_buyButton->OnClick();
    EXPECT_EQ(calls, std::vector<std::string>{"bought"});
    EXPECT_TRUE(card->_cardInactive->ActiveSelf());
    EXPECT_FALSE(card->_buyButton->IsEnabled());
    EXPECT_EQ(card->_heroInactive->mainTexture, "UI/Textures/Cards/Characters/hero_Terminator");

    card->_buyButton->OnClick();
    EXPECT_EQ(calls.size(), 1u) << "the bought card's button is off";

    // Made again on sale, the card keeps one click handler.
    card->Init(kTerminator, N::RarityLevel::Epic, "10", BoosterType::Hero, BoosterState::OnSale);
    // The purchase switched the button off, so the test turns it on itself and doesn't depend on
    // Init doing so.
    card->_buyButton->SetIsEnabled(true);
    card->_buyButton->OnClick();
    // Two and not three: a second handler added by the repeated Init would have recorded this
    // click twice. That Init passed no callback, so the one from the first Init is still in use.
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(BoosterCardTest, CardsOfEachStateAndKindTakeTheirLook) {
    struct Case {
        BoosterType type;
        BoosterState state;
        bool active, onSale;
        std::string icon;
    };
    const std::vector<Case> cases = {
        {BoosterType::Weapon, BoosterState::OnSale, true, true,
         "UI/Textures/Cards/Weapons/double_barrel_gun"},
        {BoosterType::Weapon, BoosterState::Purchased, true, false,
         "UI/Textures/Cards/Weapons/double_barrel_gun"},
        // Nothing is set: the card stays hidden as it was.
        {BoosterType::Hero, BoosterState::NotAvailable, false, true, ""},
        {BoosterType::Null, BoosterState::OnSale, true, true, ""},
    };
    for (const Case& c : cases) {
        ProductBooster* card = NewCard();
        ASSERT_TRUE(card);
        // Hidden first, so that a card found active afterwards was switched on by Init and not by
        // the template.
        card->gameObject()->SetActive(false);
        card->Init(kTerminator, N::RarityLevel::Middle, "1042", c.type, c.state);
        const std::string name =
            std::to_string(static_cast<int>(c.type)) + "/" + std::to_string(static_cast<int>(c.state));
        EXPECT_EQ(card->gameObject()->ActiveSelf(), c.active) << name;
        EXPECT_EQ(card->_cardActive->ActiveSelf(), c.onSale) << name;
        // A purchased card carries its picture on the inactive half; the other states are checked
        // on the active one.
        const auto& icon = c.state == BoosterState::Purchased ? card->_heroInactive : card->_hero;
        EXPECT_EQ(icon->mainTexture, c.icon) << name;
    }
}

TEST_F(BoosterCardTest, TheCountdownShowsTheTimeOfDayLeftAndStopsHidden) {
    EXPECT_EQ(BoosterTimer::Text(0), "0:0:00");
    // Seconds are padded to two digits, hours and minutes are not: 11107 seconds read "3:5:07".
    EXPECT_EQ(BoosterTimer::Text(3 * 3600 + 5 * 60 + 7), "3:5:07");
    EXPECT_EQ(BoosterTimer::Text(86400 + 13 * 3600 + 59 * 60 + 59), "13:59:59") << "whole days dropped";

    ProductBooster* card = NewCard();
    ASSERT_TRUE(card);
    auto* countdown = card->GetComponentInChildren<BoosterTimer>(true);
    ASSERT_TRUE(countdown);
    countdown->Init(3725, 1);
    Frame();
    EXPECT_EQ(countdown->timer->text, "1:2:05");
    Seconds(2.5);
    // The label follows once a second: the whole seconds left at its last update.
    const long left = static_cast<long>(countdown->timeTillEnd);
    EXPECT_TRUE(countdown->timer->text == BoosterTimer::Text(left) ||
                countdown->timer->text == BoosterTimer::Text(left + 1))
        << countdown->timer->text;
    // 2.5 seconds after a start at 3725 about 3722.5 are left, cut to 3722. The label may then
    // read "1:2:02", or still "1:2:03" from its update before.
    EXPECT_LT(left, 3723);
    EXPECT_TRUE(countdown->IsRunning());
    countdown->StopTimer();
    EXPECT_FALSE(countdown->IsRunning());
    EXPECT_FALSE(countdown->timer->gameObject()->ActiveSelf());
}

}  // namespace
}  // namespace Quornix::Testing
