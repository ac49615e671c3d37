/*
 * Builds and runs the shop window with its four pads: offers, chests, gems and gold. Gold and
 * chest cards are made once in Awake from the server's product list, gem cards when the product
 * parser signals its reply, and offer cards anew on each showing. OnShow picks the category, then
 * one coroutine places the tab buttons and scroll borders while a second selects the pad a frame
 * later. From then on Update moves the tab highlight by comparing the scroll distance with those
 * borders. Taps on gold, chest and gem cards come back through callbacks, which hand the purchase
 * to the reward manager or the purchaser.
 */
#include "store/bank/BankWindow.h"

#include <algorithm>
#include <cmath>

#include "data/ServerData.h"
#include "data/UserData.h"
#include "foundation/util/TemplateLoader.h"
#include "foundation/windows/WindowManager.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Resources.h"
#include "platform/engine/core/Transform.h"
#include "store/CurrencyWidget.h"
#include "store/bank/ProductChest.h"
#include "store/bank/ProductOffer.h"
#include "store/bank/ProductSimple.h"
#include "store/offers/OffersManager.h"
#include "store/purchases/Purchaser.h"
#include "store/rewards/RewardManager.h"

namespace Quornix::Store {

namespace N = VantrelLab::Nivorn;
using ZarrnOffers::OffersManager;

namespace {

// SetGridsActive pairs this array with its list of pads by index, so both must keep the same
// order: offers, chests, gems, gold.
constexpr CategoryType kCategories[] = {CategoryType::Offers, CategoryType::Chests, CategoryType::Gems,
                                        CategoryType::Gold};

void ShowButton(const Engine::Ref<UI::Button>& button, bool shown) {
    if (UI::Button* b = button.Get()) b->gameObject()->SetActive(shown);
}

// A button that isn't set yields a zero position instead of failing.
Engine::Vector3 PositionOf(const Engine::Ref<UI::Button>& button) {
    return button ? button->transform()->LocalPosition() : Engine::Vector3{0};
}

void PlaceButton(const Engine::Ref<UI::Button>& button, const Engine::Vector3& at) {
    if (UI::Button* b = button.Get()) b->transform()->SetLocalPosition(at);
}

// The background envelops its grid's cards.
void Envelop(UI::Widget* background, UI::Grid* grid) {
    // The size comes from the cell size and the number of cards in a single row: three cards in
    // cells 200 wide and 300 high give a background of 600 by 300. A grid without cards gives
    // width 0.
    if (!background || !grid) return;
    background->gameObject()->SetActive(true);
    const auto cards = grid->GetChildList();
    background->width = static_cast<int>(grid->cellWidth * static_cast<float>(cards.size()));
    background->height = static_cast<int>(grid->cellHeight);
}

}  // namespace

// OnShow looks for exactly this type with any_cast, so a request for a category has to carry a
// BankWindowSettings and not a bare CategoryType.
Foundation::WindowShowSettings BankWindow::GetSettings(CategoryType category) {
    return Foundation::WindowShowSettings{BankWindowSettings{category}};
}

// Passes no category, which leaves the choice to OnShow: the pad selected last if offers are
// available, otherwise chests.
BankWindow* BankWindow::ShowWindow() {
    Foundation::WindowManager* manager = Foundation::WindowManager::Instance();
    if (!manager) {
        Engine::Log::Error("[Bank] No window manager shows the bank");
        return nullptr;
    }
    return manager->ShowWindow<BankWindow>();
}

BankWindow* BankWindow::ShowWindow(CategoryType category) {
    Foundation::WindowManager* manager = Foundation::WindowManager::Instance();
    if (!manager) {
        Engine::Log::Error("[Bank] No window manager shows the bank");
        return nullptr;
    }
    const auto settings = GetSettings(category);
    return manager->ShowWindow<BankWindow>(&settings);
}

void BankWindow::HideWindow() {
    if (Foundation::WindowManager* manager = Foundation::WindowManager::Instance())
        manager->HideWindow(std::type_index(typeid(BankWindow)));
}

void BankWindow::Awake() {
    showWidget = true;
    showLevelPanel = false;
    const std::pair<CategoryType, const char*> names[] = {{CategoryType::Offers, "OffersButton"},
                                                          {CategoryType::Chests, "ChestsButton"},
                                                          {CategoryType::Gems, "GemsButton"},
                                                          {CategoryType::Gold, "CoinsButton"}};
    // A tab whose transform isn't found gets no entry in the map, and Focus skips an entry without
    // a button, so a missing tab only loses its highlight.
    for (const auto& [category, name] : names)
        if (Engine::Transform* found = Foundation::TemplateLoader::FindTransform(transform(), name))
            _tabs[category] = found->gameObject()->GetComponent<Foundation::FocusOnButton>();
    // The places must be recorded before LayoutButtons first moves the buttons. It computes both
    // arrangements from these values, so running it repeatedly never shifts the buttons further.
    _posOffersButton = PositionOf(offersButton);
    _posChestButton = PositionOf(chestButton);
    _posGemsButton = PositionOf(gemsButton);
    _posGoldButton = PositionOf(goldButton);
    if (!_productParser) _productParser = std::make_unique<ZarrnOffers::ProductParser>();
    // Connected before the products are requested below, so that a reply arriving during the
    // request still reaches InitGems.
    gemsReady = _productParser->OnGemsReady.Connect([this] { InitGems(); });
    // The cards and tabs first: a gem-pack reply that is already in shows the gems tab at once, and the
    // tabs' reset must not hide it again.
    CreateProducts();
    _productParser->GetProductsFromServer();
    BaseWindow::Awake();
    // The starting category for a first showing without settings. OnShow keeps it only if offers
    // are available.
    _shopCategory = CategoryType::Offers;
    // Subscribed at creation: the window is first made active by its first showing.
    if (Foundation::WindowManager* manager = Foundation::WindowManager::Instance())
        topWindow = manager->OnSomeWindowVisible.Connect(
            [this](Foundation::BaseWindow* top) { CheckForTopWindow(top); });
    if (OffersManager* offers = OffersManager::Instance())
        offersBought = offers->OffersBuyed.Connect([this] { DeleteOffers(); });
}

// The connected callbacks capture this window, so they have to be cut before it is gone; a later
// signal would otherwise call into a destroyed object.
void BankWindow::OnDestroy() {
    gemsReady.Disconnect();
    topWindow.Disconnect();
    offersBought.Disconnect();
}

// Creates the card as a child of the grid. The result is null without a grid, so callers test it
// before asking for a component.
Engine::GameObject* BankWindow::Instantiate(const std::string& cardTemplate, UI::Grid* grid) {
    if (!grid) return nullptr;
    return Engine::Application::Require().GetResources().Instantiate(cardTemplate, grid->transform());
}

// All four tabs start hidden. Here the gold and chest tabs come back with their first finished
// card, so a pad without products shows no tab; InitGems and OnShow decide about the other two.
void BankWindow::CreateProducts() {
    for (const auto* button : {&offersButton, &chestButton, &gemsButton, &goldButton})
        ShowButton(*button, false);
    std::vector<std::shared_ptr<N::Economics::EconomicsProductModel>> products;
    // Collects the pointers in a list of its own, without the null entries, so the sort below
    // leaves the order of the server data alone.
    if (const auto all = Data::ServerData::AllProducts())
        for (const auto& product : *all)
            if (product) products.push_back(product);
    // Cards appear in ascending Value. The stable sort keeps products of equal Value in the order
    // the server sent them.
    std::stable_sort(products.begin(), products.end(),
                     [](const auto& a, const auto& b) { return a->Value < b->Value; });
    // Without a current profile the tier number falls back to 0. If no row has the number sought,
    // tier stays null and the loop below skips chest products but still builds gold cards.
    const auto* profiles = Data::UserData::profileController();
    const int tierNumber = profiles && profiles->CurrentProfile() ? profiles->CurrentProfile()->Tier : 0;
    std::shared_ptr<N::Progress::ProgressTierModel> tier;
    if (const auto tiers = Data::ServerData::ProgressTiers())
        for (const auto& row : *tiers)
            if (row && row->Number == tierNumber) {
                tier = row;
                break;
            }
    for (const auto& product : products) {
        if (product->Shop == N::ShopVariants::HardToSoftShop) {
            Engine::GameObject* go = Instantiate(productSimpleTemplate, goldGrid.Get());
            auto* card = go ? go->GetComponent<ProductSimple>() : nullptr;
            if (!card) continue;
            card->Init(*product, [this](const N::Guid& id, int price) { BuyGoldWithGems(id, price); });
            _vfxList.emplace_back(card->VFX());
            ShowButton(goldButton, true);
        } else if (product->Shop == N::ShopVariants::HardToChestShop && product->Value >= 0 &&
                   product->Value <= 2) {
            if (!tier) continue;
            // For chest products Value is an index into the player's tier: 0 takes the simple
            // chest, 1 the middle one and 2 the epic one. The condition above has already ruled
            // out other values.
            const auto& chest = product->Value == 0   ? tier->SimpleChest
                                : product->Value == 1 ? tier->MiddleChest
                                                      : tier->EpicChest;
            if (!chest) continue;
            Engine::GameObject* go = Instantiate(productChestTemplate, chestsGrid.Get());
            auto* card = go ? go->GetComponent<ProductChest>() : nullptr;
            if (!card) continue;
            card->Init(*chest, *product, [this](const N::Guid& id, int price, N::RarityLevel rarity) {
                BuyChestWithGems(id, price, rarity);
            });
            ShowButton(chestButton, true);
        }
    }
}

// Runs on the parser's signal. A reply without packs hides the gems tab; otherwise the tab is
// shown once the cards are built.
void BankWindow::InitGems() {
    const auto& packs = _productParser->GetAvailableProducts();
    if (packs.empty()) {
        ShowButton(gemsButton, false);
        return;
    }
    for (const auto& pack : packs) {
        Engine::GameObject* go = Instantiate(productSimpleTemplate, gemsGrid.Get());
        auto* card = go ? go->GetComponent<ProductSimple>() : nullptr;
        if (!card || !pack) continue;
        card->Init(*pack, [this](const std::string& billingId) { BuyGemsWithReal(billingId); });
        // Kept so that CheckForTopWindow can switch the card's effect on and off with the window.
        _vfxList.emplace_back(card->VFX());
    }
    ShowButton(gemsButton, true);
}

void BankWindow::OnShow(const std::any& windowData) {
    Engine::Log::Warning("Bank OnShow");
    BaseWindow::OnShow(windowData);
    if (CurrencyWidget* bar = CurrencyWidget::Instance()) bar->UpdateRankData();
    // Offer cards are rebuilt on each showing, so those of the previous one have to go first or
    // they would appear twice.
    ClearOfferCards();
    OffersManager* offers = OffersManager::Instance();
    _isOfferAvailable = offers && offers->IsAnyOffersAvailable();
    // Points at the manager's own list rather than a copy, so CalculateBorders reads its size as
    // it is at that moment. It is null without a manager, and then _isOfferAvailable is false and
    // the loop below doesn't run.
    _availableOffers = offers ? &offers->AvailableOffers() : nullptr;
    if (_isOfferAvailable)
        for (const auto& offer : *_availableOffers) {
            Engine::GameObject* go = Instantiate(productOfferTemplate, offersGrid.Get());
            if (auto* card = go ? go->GetComponent<ProductOffer>() : nullptr) card->Init(offer);
        }
    ShowButton(offersButton, _isOfferAvailable);
    Reposition();
    // The pointer form of any_cast returns null for empty or foreign data instead of throwing,
    // which is how a showing without a category gets to the fallback.
    if (const auto* settings = std::any_cast<BankWindowSettings>(&windowData))
        _shopCategory = settings->category;
    else if (!_isOfferAvailable)
        _shopCategory = CategoryType::Chests;
    StartCoroutine(LayoutRoutine());
    StartCoroutine(SelectRoutine());
}

void BankWindow::Hide() {
    BaseWindow::Hide();
    if (CurrencyWidget* bar = CurrencyWidget::Instance()) bar->UpdateRankData();
}

// The grids come before the table, and SetGridsActive then fits each background to the cards now
// in its grid. The scroll view is reset last, against the finished layout.
void BankWindow::Reposition() {
    for (UI::Grid* grid : {offersGrid.Get(), chestsGrid.Get(), gemsGrid.Get(), goldGrid.Get()})
        if (grid) grid->Reposition();
    if (UI::Table* table = tableProduct.Get()) table->Reposition();
    SetGridsActive(true);
    if (UI::ScrollView* view = scrollView.Get()) view->ResetPosition();
}

// When only is given, value is ignored: SetGridsActive(false, Gems) turns the gems pad on and the
// other three off. Without it, all pads follow value.
void BankWindow::SetGridsActive(bool value, std::optional<CategoryType> only) {
    const std::pair<UI::Grid*, UI::Widget*> pads[] = {{offersGrid.Get(), offersGridBackground.Get()},
                                                      {chestsGrid.Get(), chestsGridBackground.Get()},
                                                      {gemsGrid.Get(), gemsGridBackground.Get()},
                                                      {goldGrid.Get(), goldGridBackground.Get()}};
    for (std::size_t i = 0; i < std::size(pads); ++i) {
        const bool active = only ? kCategories[i] == *only : value;
        auto [grid, background] = pads[i];
        if (grid) grid->gameObject()->SetActive(active);
        if (background) background->gameObject()->SetActive(active);
        if (active) Envelop(background, grid);
    }
}

void BankWindow::LayoutButtons() {
    if (_isOfferAvailable) {
        PlaceButton(offersButton, _posOffersButton);
        PlaceButton(chestButton, _posChestButton);
        PlaceButton(gemsButton, _posGemsButton);
        PlaceButton(goldButton, _posGoldButton);
    } else {
        // Without offers each button takes the place of the one before it.
        PlaceButton(offersButton, {0, 0, 0});
        PlaceButton(chestButton, _posOffersButton);
        PlaceButton(gemsButton, _posChestButton);
        PlaceButton(goldButton, _posGemsButton);
    }
}

// The borders are scroll distances at which the highlighted tab changes. Offer cards stand before
// the other pads, so with 2 offers the chest, gem and gold borders each move by 2 *
// kOfferCardWidth from their constants.
void BankWindow::CalculateBorders() {
    const int n = _isOfferAvailable && _availableOffers ? static_cast<int>(_availableOffers->size()) : 0;
    if (n > 0) {
        _OfferRightBorder = kOfferCardWidth * n - 221;
        _ChestRigthBorder = kOfferCardWidth * n + CHEST_RIGTH_BORDER;
        _GemRigthBorder = kOfferCardWidth * n + GEMS_RIGTH_BORDER;
        _GoldRigthBorder = kOfferCardWidth * n + GOLD_RIGTH_BORDER;
    } else {
        _OfferRightBorder = OFFER_RIGTH_BORDER;
        _ChestRigthBorder = CHEST_RIGTH_BORDER;
        _GemRigthBorder = GEMS_RIGTH_BORDER;
        _GoldRigthBorder = GOLD_RIGTH_BORDER;
    }
}

Engine::Routine BankWindow::LayoutRoutine() {
    LayoutButtons();
    CalculateBorders();
    // The work is done by now; this await is what makes the function a coroutine.
    co_await Engine::NextFrame{};
}

Engine::Routine BankWindow::SelectRoutine() {
    // Offer cards cleared by OnShow stay children of the grid until the frame's end, and SelectPad
    // counts children. Waiting a frame keeps them out of the count and lets the layout routine set
    // the borders first.
    co_await Engine::NextFrame{};
    SelectPad(_shopCategory);
}

// Moves only the highlight. The selected pad in _shopCategory stays as it is, which lets Update
// follow the scrolling without changing the selection.
void BankWindow::Focus(CategoryType category) {
    focused = category;
    for (const auto& [tab, button] : _tabs)
        if (Foundation::FocusOnButton* focus = button.Get()) focus->Focus(tab == category);
}

void BankWindow::SelectPad(CategoryType category) {
    _shopCategory = category;
    Focus(category);
    // Leaves just the chosen pad active while the scroll view is reset. The last step brings the
    // others back, so the player can scroll on to them.
    SetGridsActive(false, category);
    const int offerCards = offersGrid ? offersGrid->transform()->ChildCount() : 0;
    // Gold and gems are aligned left. Offers and chests depend on the number of offer cards: 2 are
    // centred, 3 are aligned left.
    contentPivot = category == CategoryType::Gold || category == CategoryType::Gems ? Pivot::Left
                   : offerCards < 3                                                 ? Pivot::Center
                                                                                    : Pivot::Left;
    if (UI::ScrollView* view = scrollView.Get()) view->ResetPosition();
    SetGridsActive(true);
}

void BankWindow::Update() {
    UI::ScrollView* view = scrollView.Get();
    if (!view) return;
    const float x = view->transform()->LocalPosition().x;
    // The scroll offset may be negative, while the borders are distances from the start, hence the
    // absolute value.
    const float p = std::abs(x);
    _bankScrollPosition = p;
    const auto focusIf = [&](bool in, CategoryType category) {
        if (in && _shopCategory != category) Focus(category);
    };
    const auto b = [](int border) { return static_cast<float>(border); };
    // An offset of exactly 0 doesn't count as scrolling into the offers, so a view at its starting
    // position doesn't pull the highlight there. The ranges are strict: with borders at 500 and
    // 1200, an x of -700 gives 700 and falls to chests, while exactly 500 changes nothing.
    focusIf(x != 0 && _isOfferAvailable && p < b(_OfferRightBorder), CategoryType::Offers);
    focusIf(b(_OfferRightBorder) < p && p < b(_ChestRigthBorder), CategoryType::Chests);
    focusIf(b(_ChestRigthBorder) < p && p < b(_GemRigthBorder), CategoryType::Gems);
    focusIf(b(_GemRigthBorder) < p && p < b(_GoldRigthBorder), CategoryType::Gold);
    focusIf(p > b(_GoldRigthBorder), CategoryType::Gold);
}

// The gold and gem cards' effects are active only while this window is the top one. Effects whose
// object no longer exists are skipped.
void BankWindow::CheckForTopWindow(Foundation::BaseWindow* top) {
    for (const auto& vfx : _vfxList)
        if (Engine::GameObject* go = vfx.Get()) go->SetActive(top == this);
}

void BankWindow::ClearOfferCards() {
    UI::Grid* grid = offersGrid.Get();
    if (!grid) return;
    // Out of the layout at once; gone at the frame's end.
    for (Engine::Transform* card : grid->GetChildList()) {
        card->gameObject()->SetActive(false);
        Engine::Object::Destroy(card->gameObject());
    }
}

void BankWindow::DeleteOffers() {
    ClearOfferCards();
    // The list itself is the manager's, already emptied by the purchase.
    ShowButton(offersButton, _isOfferAvailable);
    // The cards are already out of the layout, so the grids close up and the offers background is
    // sized without them.
    Reposition();
    StartCoroutine(LayoutRoutine());
    if (UI::ScrollView* view = scrollView.Get()) view->ResetPosition();
}

// Chest and gold purchases go to the reward manager by product id, with the price the card passed
// on. Without a manager the tap has no effect.
void BankWindow::BuyChestWithGems(const N::Guid& productId, int price, N::RarityLevel rarity) {
    if (RewardManager* rewards = RewardManager::Instance()) rewards->BuyChestById(productId, price, rarity);
}

void BankWindow::BuyGoldWithGems(const N::Guid& productId, int price) {
    if (RewardManager* rewards = RewardManager::Instance()) rewards->BuyGold(productId, price);
}

// Gem packs take another way: they are bought through the purchaser, by the billing id of the
// store product instead of a Guid.
void BankWindow::BuyGemsWithReal(const std::string& billingID) {
    if (Purchaser* purchaser = Purchaser::Instance()) purchaser->BuyProductID(billingID);
}

}  // namespace Quornix::Store
