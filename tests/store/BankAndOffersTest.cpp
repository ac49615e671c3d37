/*
 * Runs the client against a test backend and checks the offers and the bank from loading through
 * display to purchase. Tests launch the client, wait for the store data, then drive windows and
 * buttons directly and compare the result with the client's state, the log or the stored profile.
 * The offer list belongs to the OffersManager singleton, and two tests shorten it before opening
 * the bank, whose layout depends on it. Profile changes are saved on the backend first and
 * followed by another Launch. Delays are covered by stepping frames or seconds.
 */
#include <algorithm>

#include "data/UserData.h"
#include "foundation/settings/RuntimeValues.h"
#include "foundation/windows/SpeakerWindow.h"
#include "foundation/windows/WindowManager.h"
#include "heroes/CharacterAnimatorController.h"
#include "menu/GameSettingsWindow.h"
#include "platform/engine/core/CallLog.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/rendering/Animator.h"
#include "platform/engine/rendering/Camera.h"
#include "platform/ui/Localization.h"
#include "store/StoreSeams.h"
#include "store/bank/BankWindow.h"
#include "store/bank/ProductChest.h"
#include "store/bank/ProductOffer.h"
#include "store/bank/ProductParser.h"
#include "store/bank/ProductSimple.h"
#include "store/offers/OfferWidget.h"
#include "store/offers/OfferWindow.h"
#include "store/offers/OffersManager.h"
#include "tests/fixtures/client/StoreFixture.h"
#include "tests/fixtures/engine/LogLines.h"

namespace Quornix::Testing {
namespace {

using Store::BankWindow;
using Store::CategoryType;
using Store::OfferWindow;
using Store::ZarrnOffers::OffersManager;

// A new player (level 1) is offered a chest ("chestoffer1", from level 1), the daily gold ("goldoffer1")
// and the hero ("cardoffer1"): the other offers want a higher level or can never apply.
class BankAndOffersTest : public StoreFixture {
protected:
    static Foundation::WindowManager& Windows() { return *Foundation::WindowManager::Instance(); }
    static BankWindow* Bank() { return Windows().GetWindowByType<BankWindow>(); }
    static OffersManager& Offers() { return *OffersManager::Instance(); }
    static std::vector<std::string> OfferIds() {
        std::vector<std::string> ids;
        for (const auto& offer : Offers().AvailableOffers()) ids.push_back(offer->productID);
        return ids;
    }
    // The menu has loaded its offers and the bank its gem packs.
    void WaitForStore() {
        // The offers are tested first, so the bank is touched only once they have loaded.
        ASSERT_TRUE(StepUntil(
            [] { return !Offers().AvailableOffers().empty() && !Bank()->AvailableProducts().empty(); }));
    }
    // Without a category the window makes its own choice of pad. Two frames run before the return,
    // so callers read the bank after it has had time to open and fill its grids.
    BankWindow* OpenBank(std::optional<CategoryType> category = std::nullopt) {
        Store::StoreSeams::ShowBank(category);
        Frame();
        Frame();
        return Bank();
    }
    template <class Card>
    static std::vector<Card*> Cards(const Engine::Ref<UI::Grid>& grid) {
        // Children without the asked component are passed over and the grid's child order is kept,
        // so an index in a test is a position among the cards.
        std::vector<Card*> cards;
        for (Engine::Transform* child : grid->GetChildList())
            if (auto* card = child->gameObject()->GetComponent<Card>()) cards.push_back(card);
        return cards;
    }
    // A fresh run of the client with the first menu tutorial done on the backend.
    void LaunchAfterFirstTutorial() {
        // The tutorial flag is stored against a profile, so a first run must exist before it can
        // be set; the second run then starts with the flag in place.
        if (!serverStore) Launch();
        ASSERT_TRUE(
            serverStore->SetTutorial(ProfileId(), N::Tutorial::TutorialVariants::BattleAndChest, true));
        Launch();
    }
    // Steps `seconds`, closing each offer window as it opens; the windows opened meanwhile.
    int CloseOfferWindows(double seconds) {
        // The manager's counter is cumulative, so the difference gives only the windows opened
        // during this call.
        const int before = Offers().OfferWindowsShown();
        for (double t = 0; t < seconds; t += kFrame) {
            // Hiding comes before the frame, so a window opened by one frame is closed before the
            // next and the queue can go on. A window opened by the very last frame is counted but
            // left open.
            if (auto* window = Windows().GetWindowByType<OfferWindow>(); window && window->isShown)
                window->Hide();
            Frame();
        }
        return Offers().OfferWindowsShown() - before;
    }
    // Loads the menu scene again within the same run, so the manager's entry count goes up instead
    // of starting over as it does after Launch.
    void EnterMenuAgain() {
        Engine::Application::Require().Scenes().LoadScene(Game::SceneSetup::kMainMenuScene);
        ASSERT_TRUE(StepUntil([] { return Bank() != nullptr; }));
    }
};

TEST_F(BankAndOffersTest, TheOffersFollowTheirConditionsAndKinds) {
    Launch();
    WaitForStore();
    EXPECT_EQ(OfferIds(), (std::vector<std::string>{"chestoffer1", "goldoffer1", "cardoffer1"}));
    const auto& offers = Offers().AvailableOffers();
    const auto* chest = dynamic_cast<const Store::ZarrnOffers::ChestOffer*>(offers[0]->specialData.get());
    ASSERT_TRUE(chest);
    EXPECT_EQ(chest->currency.goldCount, 500);
    EXPECT_EQ(chest->currency.gemsCount, 50);
    const auto* gold = dynamic_cast<const Store::ZarrnOffers::DailyGoldOffer*>(offers[1]->specialData.get());
    ASSERT_TRUE(gold);
    EXPECT_EQ(gold->dayCount, 7);
    EXPECT_EQ(gold->goldPerDay, 100);
    EXPECT_EQ(gold->initialGoldCount, 300);
    EXPECT_EQ(offers[2]->type, Store::ZarrnOffers::OfferType::Item);
    EXPECT_EQ(offers[2]->rarity, N::RarityLevel::Epic);
    // From level 4 the level-5 chest offer applies too (4 + 1 >= 5); the end condition AnyOfferBuy = 0 never.
    auto profile = serverStore->GetProfile(ProfileId());
    profile->Level = 4;
    ASSERT_TRUE(serverStore->SaveProfile(*profile));
    Launch();
    WaitForStore();
    EXPECT_EQ(OfferIds(),
              (std::vector<std::string>{"chestoffer1", "goldoffer1", "chestoffer2", "cardoffer1"}));
}

TEST_F(BankAndOffersTest, OfferWindowsOpenOnTheFirstEntryAndEveryThirdAfterTheFirstTutorial) {
    Launch();
    WaitForStore();
    EXPECT_EQ(CloseOfferWindows(4), 0) << "the first tutorial is not done";
    LaunchAfterFirstTutorial();
    EXPECT_EQ(Offers().MainMenuEnterCount(), 1);
    // One window for each of the three offers; the six seconds leave room for the pause between
    // windows.
    EXPECT_EQ(CloseOfferWindows(6), 3);
    for (int entry = 2; entry <= 9; ++entry) {
        SCOPED_TRACE(testing::Message() << "entry " << entry);
        // A failed assertion inside a helper returns only from the helper, so this wrapper is
        // needed to stop the test as well.
        ASSERT_NO_FATAL_FAILURE(EnterMenuAgain());
        EXPECT_EQ(Offers().MainMenuEnterCount(), entry);
        // Entries 3, 6 and 9 show the three offers again; the other entries from 2 on show none.
        EXPECT_EQ(CloseOfferWindows(6), entry % 3 == 0 ? 3 : 0);
    }
}

TEST_F(BankAndOffersTest, TheSecondOfferWindowWaitsForTheMenuAndHalfASecond) {
    LaunchAfterFirstTutorial();
    ASSERT_TRUE(StepUntil([] { return Offers().OfferWindowsShown() == 1; }));
    auto* window = Windows().GetWindowByType<OfferWindow>();
    ASSERT_TRUE(window && window->isShown);
    EXPECT_EQ(window->CurrentOffer()->productID, "chestoffer1");
    // Two seconds is well over the half-second pause, so only the open window can be holding the
    // queue back.
    Seconds(2);
    EXPECT_EQ(Offers().OfferWindowsShown(), 1) << "the first is still open";
    window->Hide();
    // The pause counts from the closing: nothing at 0.4 seconds, and the second window by 0.7.
    Seconds(0.4);
    EXPECT_EQ(Offers().OfferWindowsShown(), 1);
    Seconds(0.3);
    EXPECT_EQ(Offers().OfferWindowsShown(), 2);
    EXPECT_EQ(window->CurrentOffer()->productID, "goldoffer1");
}

TEST_F(BankAndOffersTest, BuyingFromTheFirstWindowStopsTheQueueAndDropsTheOffers) {
    LaunchAfterFirstTutorial();
    ASSERT_TRUE(StepUntil([] { return Offers().OfferWindowsShown() == 1; }));
    int dropped = 0;
    auto onDropped = Offers().OffersBuyed.Connect([&] { ++dropped; });
    Windows().GetWindowByType<OfferWindow>()->OnButtonBuyClick();
    EXPECT_FALSE(Offers().IsShowingOffers());
    ASSERT_TRUE(PlayUntil([&] { return dropped == 1; }));
    // Three seconds would be enough for the next window to open, had the queue survived the
    // purchase.
    Seconds(3);
    EXPECT_EQ(Offers().OfferWindowsShown(), 1);
    EXPECT_FALSE(Offers().IsAnyOffersAvailable());
    // The backend now lists a bought offer: the next reload keeps the list empty.
    Launch();
    // WaitForStore would never succeed here, as it needs a non-empty offer list, so a fixed time
    // is stepped.
    Seconds(3);
    EXPECT_FALSE(Offers().IsAnyOffersAvailable());
}

TEST_F(BankAndOffersTest, ANewReloadReplacesOneUnderWay) {
    Launch();
    WaitForStore();
    Settle();
    // Connected after the first load, so the counter sees only the two reloads below.
    int ready = 0;
    auto onReady = Offers().OffersReady.Connect([&] { ++ready; });
    // A fast backend can answer a reload before the next one starts: the first one's reply is held, so it
    // is surely under way when the second starts, and comes in after the second has ended.
    client->transport->HoldNext("OfferPlayer/GetPurchasedOffers");
    Offers().ShowAvailableOffers();
    Offers().ShowAvailableOffers();
    ASSERT_TRUE(PlayUntil([&] { return ready > 0; }));
    client->transport->ReleaseHeld();
    // Time for the late reply to have an effect: if the replaced reload still counted, ready would
    // reach 2 or the list would change.
    Seconds(3);
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(OfferIds(), (std::vector<std::string>{"chestoffer1", "goldoffer1", "cardoffer1"}));
}

TEST_F(BankAndOffersTest, TheBankLaysItsPadsOutAroundTheOffers) {
    Launch();
    WaitForStore();
    // Two offers on the pad.
    Offers().AvailableOffers().erase(Offers().AvailableOffers().begin());
    BankWindow* bank = OpenBank();
    ASSERT_TRUE(bank && bank->isShown);
    EXPECT_EQ(bank->ShopCategory(), CategoryType::Offers);
    // Right edges of the pads along the scroll, in order: offers, chests, gems, gold. Each pad
    // runs from the edge before it to its own, so the gems take 1960 - 924 = 1036.
    EXPECT_EQ(bank->_OfferRightBorder, 395);
    EXPECT_EQ(bank->_ChestRigthBorder, 924);
    EXPECT_EQ(bank->_GemRigthBorder, 1960);
    EXPECT_EQ(bank->_GoldRigthBorder, 2690);
    EXPECT_TRUE(bank->offersButton->gameObject()->ActiveSelf());
    EXPECT_EQ(bank->ContentPivot(), BankWindow::Pivot::Center);
    const auto offers = Cards<Store::ProductOffer>(bank->offersGrid);
    ASSERT_EQ(offers.size(), 2u);
    // The card shows the total of the daily payments, 7 days at 100 gold, without the 300 paid at
    // once.
    EXPECT_EQ(offers[0]->_goldPerDay->text, "700");
    EXPECT_TRUE(offers[0]->_goldItem->ActiveSelf());
    EXPECT_FALSE(offers[0]->_chestItem->ActiveSelf());
    // The hero offer is Epic, and Epic offers use the colour set named LEGENDARY.
    EXPECT_EQ(offers[1]->_generalBackground->gradientTop,
              Store::OfferColors{}.LEGENDARY_BACK_GENERAL_COLOR_UP);
    // Gold packs from the smallest up; the three tier chests; the gem packs by their store ids.
    const auto gold = Cards<Store::ProductSimple>(bank->goldGrid);
    ASSERT_FALSE(gold.empty());
    EXPECT_TRUE(
        std::is_sorted(gold.begin(), gold.end(), [](auto* a, auto* b) { return a->Reward() < b->Reward(); }));
    const auto chests = Cards<Store::ProductChest>(bank->chestsGrid);
    ASSERT_EQ(chests.size(), 3u);
    EXPECT_EQ(chests[0]->Rarity(), N::RarityLevel::Simple);
    EXPECT_EQ(chests[2]->Rarity(), N::RarityLevel::Epic);
    const auto gems = Cards<Store::ProductSimple>(bank->gemsGrid);
    ASSERT_EQ(gems.size(), 6u);
    // Store ids and textures number the packs from 1, so index 2 is pack 3.
    EXPECT_EQ(gems[2]->_billingProductID, "gems3");
    EXPECT_EQ(gems[2]->itemTexture->mainTexture, "UI/Textures/Currencies/gems_pack_3");
    EXPECT_EQ(gems[2]->Reward(), 1200);
    EXPECT_FALSE(gems[2]->_price->text.empty()) << "the store's price";
    EXPECT_FALSE(gems[2]->_currency->text.empty()) << "the store's currency code";
    // The choice of pad holds for the next showing without one.
    bank->goldButton->OnClick();
    bank->Hide();
    Frame();
    bank = OpenBank();
    Frame();
    // ShopCategory is the chosen pad and FocusedCategory the one in view; after a showing on the
    // chosen pad they agree.
    EXPECT_EQ(bank->ShopCategory(), CategoryType::Gold);
    EXPECT_EQ(bank->FocusedCategory(), CategoryType::Gold);
}

TEST_F(BankAndOffersTest, WithoutOffersTheButtonsMoveUpAndTheBankOpensOnChests) {
    Launch();
    WaitForStore();
    Offers().AvailableOffers().clear();
    BankWindow* bank = OpenBank();
    EXPECT_EQ(bank->ShopCategory(), CategoryType::Chests);
    EXPECT_EQ(bank->_OfferRightBorder, 0);
    // The chests, gems and gold edges each lie 616 below their values with two offers: 924 - 308,
    // 1960 - 1344 and 2690 - 2074. The gems and gold pads therefore keep their widths of 1036 and
    // 730.
    EXPECT_EQ(bank->_ChestRigthBorder, 308);
    EXPECT_EQ(bank->_GemRigthBorder, 1344);
    EXPECT_EQ(bank->_GoldRigthBorder, 2074);
    EXPECT_FALSE(bank->offersButton->gameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(bank->chestButton->transform()->LocalPosition().x, -300);
    EXPECT_FLOAT_EQ(bank->goldButton->transform()->LocalPosition().x, 100);
    // Scrolling into the gems range moves the focus only.
    bank->scrollView->MoveRelative({-1000, 0, 0});
    // The gems now lie between 308 and 1344, and the move by 1000 ends in that range; the focus is
    // read after a frame.
    Frame();
    EXPECT_EQ(bank->FocusedCategory(), CategoryType::Gems);
    EXPECT_EQ(bank->ShopCategory(), CategoryType::Chests);
    bank->Hide();
    Frame();
    Offers().AvailableOffers().clear();
    // An explicit category wins over the default even with nothing to show there, but the button
    // for it stays hidden.
    bank = OpenBank(CategoryType::Offers);
    EXPECT_EQ(bank->ShopCategory(), CategoryType::Offers);
    EXPECT_FALSE(bank->offersButton->gameObject()->ActiveSelf());
}

TEST_F(BankAndOffersTest, TooFewGemsShowTheBankAgainOnGemsWithTheGuide) {
    Launch();
    WaitForStore();
    auto profile = serverStore->GetProfile(ProfileId());
    // Emptied on the backend and followed by a new Launch, so that the client starts with zero
    // gems before the click.
    profile->HardCurrencyCount = 0;
    ASSERT_TRUE(serverStore->SaveProfile(*profile));
    Launch();
    WaitForStore();
    BankWindow* bank = OpenBank(CategoryType::Gold);
    const auto gold = Cards<Store::ProductSimple>(bank->goldGrid);
    ASSERT_FALSE(gold.empty());
    // The packs are sorted by reward, so this is the smallest one; it costs gems, which the player
    // does not have.
    gold.front()->_buyButton->OnClick();
    Seconds(1);
    EXPECT_TRUE(bank->isShown);
    EXPECT_EQ(bank->ShopCategory(), CategoryType::Gems);
    auto* speaker = Windows().GetWindowByType<SpeakerWindow>();
    ASSERT_TRUE(speaker && speaker->isShown);
    EXPECT_EQ(speaker->_speachText->text, Foundation::RuntimeValues::GeneralTexts().NotEnoughGems);
    // Nothing may be charged, and no gold may be credited on the client alone.
    EXPECT_EQ(ServerProfile().HardCurrencyCount, 0);
    EXPECT_EQ(ServerProfile().SoftCurrencyCount, Data::UserData::profileController()->CurrentGold());
}

TEST_F(BankAndOffersTest, AChestBoughtFromTheBankIsChargedByTheBackend) {
    Launch();
    WaitForStore();
    const N::Profile before = ServerProfile();
    BankWindow* bank = OpenBank(CategoryType::Chests);
    auto* chest = Cards<Store::ProductChest>(bank->chestsGrid).front();
    chest->ShowInfo();
    EXPECT_TRUE(chest->IsInfoShown());
    const int price = chest->_priceInt;
    // Without enough gems the click would lead to the gems guide instead, and the wait below would
    // run out.
    ASSERT_LE(price, before.HardCurrencyCount);
    chest->_buyButton->OnClick();
    EXPECT_FALSE(chest->IsInfoShown()) << "the bubble closes before the purchase";
    ASSERT_TRUE(
        PlayUntil([&] { return ServerProfile().HardCurrencyCount == before.HardCurrencyCount - price; }));
    // The client's balance is waited for separately, since it may catch up some frames after the
    // backend has charged.
    ASSERT_TRUE(PlayUntil([&] {
        return Data::UserData::profileController()->CurrentGems() == ServerProfile().HardCurrencyCount;
    }));
}

TEST_F(BankAndOffersTest, TheOfferWindowColoursAndFillsItsPadByKind) {
    Launch();
    WaitForStore();
    auto chest = std::make_shared<Store::ZarrnOffers::BaseOffer>();
    chest->productID = "chestoffer2";
    chest->type = Store::ZarrnOffers::OfferType::Chest;
    chest->rarity = N::RarityLevel::Epic;
    auto content = std::make_shared<Store::ZarrnOffers::ChestOffer>();
    content->chestRarity = N::RarityLevel::Epic;
    // Gold first, then gems; zero gems hide the gems widget, and the blue card is hidden because
    // no blue count is set.
    content->currency = {1000, 0};
    content->greenCardCount = 4;
    content->purpleCardCount = 1;
    chest->specialData = content;
    OfferWindow* window = OfferWindow::ShowWindow(chest);
    ASSERT_TRUE(window);
    const Store::OfferColors colours;
    EXPECT_EQ(window->_headerBackground->color, colours.LEGENDARY_BACK_HEADER_COLOR);
    EXPECT_FLOAT_EQ(window->_flashBackground->color.a, 0.2f);
    EXPECT_TRUE(window->_chestPad->gameObject()->ActiveSelf());
    EXPECT_FALSE(window->_goldPad->gameObject()->ActiveSelf());
    EXPECT_EQ(window->_chestPad->_chestImage->mainTexture, "UI/Textures/OfferWindow/purple_chest_offer");
    EXPECT_FALSE(window->_chestPad->_blueCard->gameObject()->ActiveSelf());
    EXPECT_EQ(window->_chestPad->_greenCard->_cardsCount->text, "4");
    EXPECT_FALSE(window->_chestPad->_gemsWidget->ActiveSelf());
    EXPECT_EQ(window->_chestPad->_goldCount->text, "1000");
    window->Hide();
    Frame();
    // Index 1 is the daily gold, whose parts appear separately: 300 at once and 7 x 100 = 700 over
    // the days.
    window = OfferWindow::ShowWindow(Offers().AvailableOffers().at(1));
    EXPECT_EQ(window->_headerBackground->color, colours.RARE_BACK_HEADER_COLOR);
    EXPECT_TRUE(window->_goldPad->gameObject()->ActiveSelf());
    EXPECT_EQ(window->_goldPad->_instantGoldValue->text, "300");
    EXPECT_EQ(window->_goldPad->_goldMaximum->text, "700");
    EXPECT_EQ(window->_goldPad->_dayCountFull->text,
              UI::Localization::Format(Store::OfferWindowGold::MAXIMUM_DAY_COUNT_KEY, {"7"}));

    // The hero offer ("cardoffer1", Vader): the hero's skin in its menu pose greets on the pad, and the
    // pad's camera is on only while the offer window or the menu is on top.
    window->Hide();
    Frame();
    // The second round finds what the first one left on the pad, so a model added without removing
    // or reusing the old one would give two children.
    for (int showing = 0; showing < 2; ++showing) {
        window = OfferWindow::ShowWindow(Offers().AvailableOffers().at(2));
        ASSERT_TRUE(window);
        EXPECT_TRUE(window->_itemPad->gameObject()->ActiveSelf());
        EXPECT_FALSE(window->_goldPad->gameObject()->ActiveSelf());
        Engine::Transform* point = window->_itemPad->_charPoint->transform();
        ASSERT_EQ(point->ChildCount(), 1) << "one model however often it is shown";
        Engine::Transform* hero = point->GetChild(0);
        ASSERT_GE(hero->ChildCount(), 2);
        // Only the first of up to four looks may be active; the bound also serves a model with
        // fewer children.
        for (int look = 0; look < std::min(4, hero->ChildCount()); ++look)
            EXPECT_EQ(hero->GetChild(look)->gameObject()->ActiveSelf(), look == 0) << look;
        auto* animator = hero->gameObject()->GetComponentInChildren<Engine::Animator>(true);
        ASSERT_TRUE(animator);
        EXPECT_TRUE(animator->Calls().Contains("SetTrigger helloCharacter"));
        EXPECT_TRUE(animator->Calls().Contains(
            "SetFloat helloCharacterType " +
            Engine::CallLog::Number(Heroes::CharacterAnimatorController::HelloIdOf(1))));
        EXPECT_TRUE(window->_itemPad->_cameraFor3D->Enabled());
        OpenBank();
        EXPECT_FALSE(window->_itemPad->_cameraFor3D->Enabled()) << "the bank on top";
        Bank()->Hide();
        window->Hide();
        Frame();
    }
}

TEST_F(BankAndOffersTest, OffersOfUnknownContentsOrProductsAreSkippedWithALogAndUnknownKindsKeptAsNone) {
    Launch();
    WaitForStore();
    const auto offer = [](N::Offers::OfferVariats kind, std::string billing, std::string type,
                          std::string json) {
        N::Offers::OfferModel model;
        model.BillingId = std::move(billing);
        model.OfferTypeName = kind;
        model.RewardType = std::move(type);
        model.RewardJson = std::move(json);
        return model;
    };
    const std::string chest(N::Offers::ChestOfferModel::FullName), gold(N::Offers::GoldRewardInfo::FullName);
    struct Case {
        N::Offers::OfferModel model;
        std::string logged;
    };
    // Each row breaks one thing: a contents type that does not fit the kind, contents that do not
    // parse, and a product id the store lacks.
    const Case cases[] = {
        {offer(N::Offers::OfferVariats::ChestOffer, "chestoffer1", gold, R"({"GoldAmount":5})"),
         "content of another"},
        {offer(N::Offers::OfferVariats::ChestOffer, "chestoffer1", chest, "{not json"), "content of another"},
        {offer(N::Offers::OfferVariats::ChestOffer, "nosuchproduct", chest, "{}"),
         "not a product of the store"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        // The log builds up over the rows and the first two share a text, so each row compares
        // with its own starting count.
        const int before = LogCount(Engine::Application::Require(), c.logged);
        EXPECT_EQ(Store::ZarrnOffers::ProductParser::CreateOffer(c.model), nullptr);
        EXPECT_EQ(LogCount(Engine::Application::Require(), c.logged), before + 1);
    }
    // The same kind and product with readable contents is accepted, which shows that the refusals
    // above come from the altered part.
    EXPECT_TRUE(Store::ZarrnOffers::ProductParser::CreateOffer(offer(
        N::Offers::OfferVariats::ChestOffer, "chestoffer1", chest, R"({"GoldAmount":5,"GemAmount":1})")));
    const int before = LogCount(Engine::Application::Require(), "of a kind the client does not know");
    // The value 9 names no kind the client knows. The product and the contents type are ones
    // accepted above, yet the offer comes back without contents.
    const auto unknown = Store::ZarrnOffers::ProductParser::CreateOffer(
        offer(static_cast<N::Offers::OfferVariats>(9), "chestoffer1", chest, "{}"));
    ASSERT_TRUE(unknown) << "an offer of a kind the client does not know is kept";
    EXPECT_EQ(unknown->type, Store::ZarrnOffers::OfferType::None);
    EXPECT_FALSE(unknown->specialData);
    EXPECT_EQ(LogCount(Engine::Application::Require(), "of a kind the client does not know"), before + 1);
}

TEST_F(BankAndOffersTest, TheOffersButtonSlidesInPulsesOnTheFourthMenuShowingAndOpensTheBank) {
    Launch();
    WaitForStore();
    Seconds(1);
    Foundation::BaseWindow* menu = Windows().TopWindow();
    ASSERT_TRUE(menu && menu->IsHubWindow());
    auto* widget = menu->gameObject()->GetComponentInChildren<Store::OfferWidget>();
    ASSERT_TRUE(widget);
    // Slid in: played forward, running or done.
    EXPECT_TRUE(widget->gameObject()->ActiveSelf());
    EXPECT_TRUE(widget->_moveTweener->Direction());
    EXPECT_TRUE(widget->_moveTweener->Enabled() || widget->_moveTweener->TweenFactor() == 1.0f);
    // The first showing of the menu is not counted; counting starts with the first return to it.
    EXPECT_EQ(widget->ShowMainWindowCount(), 0);
    // The settings window over the menu and back: the menu is on top again each time.
    auto showMenuAgain = [&] {
        // The settings window covers the menu, so the effect goes off, and hiding it brings one
        // more counted showing.
        auto* settings = Windows().ShowWindow<UIScripts::GameSettingsWindow>();
        ASSERT_TRUE(settings);
        Frame();
        EXPECT_FALSE(widget->_vfx->ActiveSelf());
        settings->Hide();
        Frame();
        EXPECT_TRUE(widget->_vfx->ActiveSelf());
    };
    for (int i = 1; i <= 3; ++i) showMenuAgain();
    EXPECT_EQ(widget->ShowMainWindowCount(), 3);
    EXPECT_FALSE(widget->_scaleTweener->Enabled());
    // The fourth return takes the count from 3 back to 0 and starts the pulse, which swings to and
    // fro until its style changes.
    showMenuAgain();
    EXPECT_EQ(widget->ShowMainWindowCount(), 0);
    EXPECT_TRUE(widget->_scaleTweener->Enabled());
    EXPECT_EQ(widget->_scaleTweener->style, UI::TweenStyle::PingPong);
    showMenuAgain();
    // The fifth return counts from 1 again and turns the tween to Once, so the pulse comes to an
    // end instead of repeating.
    EXPECT_EQ(widget->ShowMainWindowCount(), 1);
    EXPECT_EQ(widget->_scaleTweener->style, UI::TweenStyle::Once);
    widget->gameObject()->GetComponent<UI::Button>()->OnClick();
    Frame();
    ASSERT_TRUE(Bank()->isShown);
    EXPECT_EQ(Bank()->ShopCategory(), CategoryType::Offers);
}

}  // namespace
}  // namespace Quornix::Testing
