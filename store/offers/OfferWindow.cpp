/*
 * Shows one offer in a window and fills the pad that matches its kind. ShowWindow packs the offer
 * into the window settings, and OnShow unpacks it, applies the rarity colours, hides the pads,
 * then activates and fills the chosen one. A pad takes the general BaseOffer and casts its
 * specialData to the content it needs, leaving its widgets as they were if the cast fails. Buying
 * hands the product id to the offers manager and closes the window.
 */
#include "store/offers/OfferWindow.h"

#include "data/CharsStaticLib.h"
#include "foundation/util/StaticUtilites.h"
#include "foundation/windows/WindowManager.h"
#include "heroes/CharacterAnimatorController.h"
#include "heroes/HeroPreview.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Resources.h"
#include "platform/engine/core/Transform.h"
#include "platform/ui/Localization.h"
#include "store/offers/OffersManager.h"

namespace Quornix::Store {

namespace N = VantrelLab::Nivorn;
using ZarrnOffers::BaseOffer;

namespace {

// Gives the offer's specialData as T, or null with a logged error when it is empty or of another
// kind. The pointer is borrowed from the offer, so it must not outlive the offer's hold on
// specialData.
template <class T>
const T* Content(const BaseOffer& offer) {
    const T* content = dynamic_cast<const T*>(offer.specialData.get());
    if (!content)
        Engine::Log::Error("[Offers] The offer " + offer.productID + " has no content of its pad's kind");
    return content;
}

// A count of 0 hides the widget, but the label is still written, so it never keeps the number of
// an earlier offer.
void ShowCount(Engine::GameObject* widget, UI::Label* label, int count) {
    if (widget) widget->SetActive(count != 0);
    if (label) label->text = std::to_string(count);
}

}  // namespace

void OfferCurrencyWidgets::Show(const ZarrnOffers::InstantCurrency& currency) const {
    ShowCount(_goldWidget.Get(), _goldCount.Get(), currency.goldCount);
    ShowCount(_gemsWidget.Get(), _gemsCount.Get(), currency.gemsCount);
}

void OfferWindowChest::SetData(const BaseOffer& offer) {
    const auto* chest = Content<ZarrnOffers::ChestOffer>(offer);
    if (!chest) return;
    if (UI::UITexture* image = _chestImage.Get()) {
        std::string path(MAIN_TEXTURES_PATH);
        if (chest->chestRarity == N::RarityLevel::Epic) path += PURPLE_CHEST;
        if (chest->chestRarity == N::RarityLevel::Middle) path += BLUE_CHEST;
        image->mainTexture = path;
    }
    Show(chest->currency);
    for (auto [card, rarity, count] : {std::tuple{&_greenCard, N::RarityLevel::Simple, chest->greenCardCount},
                                       {&_blueCard, N::RarityLevel::Middle, chest->blueCardCount},
                                       {&_purpleCard, N::RarityLevel::Epic, chest->purpleCardCount}}) {
        // The loop variable points at the pad's Ref, so a card left unset on the template is
        // skipped without affecting the other two.
        OfferWindowCardItem* item = card->Get();
        if (!item) continue;
        // The card is switched both ways because the pad is reused: one hidden for an offer with
        // no such cards has to come back for the next offer that has them.
        item->gameObject()->SetActive(count > 0);
        if (count <= 0) continue;
        if (UI::UITexture* image = item->_cardImage.Get())
            image->mainTexture = Foundation::StaticUtilites::GetCardBackgroundName(rarity);
        if (UI::Label* label = item->_cardsCount.Get()) label->text = std::to_string(count);
    }
}

void OfferWindowItem::Awake() {
    if (Foundation::WindowManager* windows = Foundation::WindowManager::Instance())
        topWindow = windows->OnSomeWindowVisible.Connect([this](Foundation::BaseWindow* top) {
            // The 3D camera runs only while an offer window or the main menu is on top; another
            // window, or none, turns it off. The test is for any OfferWindow, not just the one
            // that holds this pad.
            const bool on = top && (dynamic_cast<OfferWindow*>(top) || top->IsHubWindow());
            if (Engine::Camera* camera = _cameraFor3D.Get()) camera->SetEnabled(on);
        });
}

void OfferWindowItem::OnDestroy() {
    topWindow.Disconnect();
}

void OfferWindowItem::SetData(const BaseOffer& offer) {
    const auto* item = Content<ZarrnOffers::ItemOffer>(offer);
    if (!item) return;
    Show(item->currency);
    Engine::GameObject* point = _charPoint.Get();
    if (!point) return;
    // Taken off at once, so the pad never holds two models.
    Heroes::HeroPreview::Clear(point->transform());
    // The offer names its hero by guid, while the skin name and the greeting below go by the
    // catalogue's numeric id.
    const int heroId = Data::CharsStaticLib::GetID(item->itemID);
    const std::string path = Data::CharsStaticLib::GetSkinName(heroId);
    Engine::Resources& resources = Engine::Application::Require().GetResources();
    Engine::GameObject* hero =
        resources.HasTemplate(path) ? resources.Instantiate(path, point->transform()) : nullptr;
    // Assigned even when null, so Model() doesn't go on pointing at the hero that was just
    // cleared.
    model = hero;
    if (!hero) {
        Engine::Log::Warning("[Offers] The offer's hero has no model at \"" + path + "\"");
        return;
    }
    // The first child is the menu pose.
    for (int i = 0; i < 4 && i < hero->transform()->ChildCount(); ++i)
        hero->transform()->GetChild(i)->gameObject()->SetActive(i == 0);
    if (auto* animator = hero->GetComponentInChildren<Heroes::CharacterAnimatorController>(true))
        animator->CharacterSayHello(heroId);
}

void OfferWindowGold::SetData(const BaseOffer& offer) {
    const auto* gold = Content<ZarrnOffers::DailyGoldOffer>(offer);
    if (!gold) return;
    if (UI::Label* label = _instantGoldValue.Get()) label->text = std::to_string(gold->initialGoldCount);
    // The maximum covers the daily payments only: 100 gold a day for 30 days shows 3000, and the
    // gold given at once stays in its own label.
    if (UI::Label* label = _goldMaximum.Get())
        label->text = std::to_string(gold->goldPerDay * gold->dayCount);
    if (UI::Label* label = _dayCountFull.Get())
        label->text = OfferContentSettings::GetDayCountText(gold->dayCount);
}

// Returns null, with an error logged, when there is no window manager or no offer. The window
// shares ownership of the offer, so it can stay open after the offer leaves the manager's list.
OfferWindow* OfferWindow::ShowWindow(std::shared_ptr<BaseOffer> offer) {
    Foundation::WindowManager* manager = Foundation::WindowManager::Instance();
    if (!manager || !offer) {
        Engine::Log::Error("[Offers] No offer window can be shown");
        return nullptr;
    }
    const Foundation::WindowShowSettings settings{OfferWindowShowSettings{std::move(offer)}};
    return manager->ShowWindow<OfferWindow>(&settings);
}

void OfferWindow::OnShow(const std::any& windowData) {
    BaseWindow::OnShow(windowData);
    if (UI::TweenScale* scaler = _showScaler.Get()) scaler->PlayForward();
    // The pointer form of any_cast gives null for a wrong or empty payload instead of throwing, so
    // such a call ends in the error branch and the window hides itself.
    const auto* settings = std::any_cast<OfferWindowShowSettings>(&windowData);
    _currentOffer = settings ? settings->offerData : nullptr;
    if (!_currentOffer) {
        Engine::Log::Error("[Offers] The offer window was shown without an offer");
        Hide();
        return;
    }
    const N::RarityLevel rarity = _currentOffer->rarity;
    if (UI::Widget* header = _headerBackground.Get()) header->color = Header(rarity);
    if (UI::Widget* content = _contentBackground.Get()) content->color = Content(rarity);
    if (GradientTexture* general = _generalBackground.Get()) {
        general->gradientTop = Up(rarity);
        general->gradientBottom = Down(rarity);
    }
    if (UI::Widget* flash = _flashBackground.Get()) {
        // Works on a copy, so lowering the alpha to 0.2 leaves the shared Up colour opaque for the
        // gradient.
        Engine::Color colour = Up(rarity);
        colour.a = 0.2f;
        flash->color = colour;
    }
    // All pads are hidden first, since the window may still show the pad of its previous offer.
    // The casts give the list a single element type, which the loop needs because the pads are of
    // different classes.
    for (OfferWindowPad* pad :
         {static_cast<OfferWindowPad*>(_chestPad.Get()), static_cast<OfferWindowPad*>(_itemPad.Get()),
          static_cast<OfferWindowPad*>(_goldPad.Get())})
        if (pad) pad->SetActive(false);
    switch (_currentOffer->type) {
        case ZarrnOffers::OfferType::Chest:
            _currentTab = _chestPad.Get();
            break;
        case ZarrnOffers::OfferType::Item:
            _currentTab = _itemPad.Get();
            break;
        case ZarrnOffers::OfferType::Gold:
            _currentTab = _goldPad.Get();
            break;
        case ZarrnOffers::OfferType::None:
            break;
    }
    if (OfferWindowPad* tab = _currentTab.Get()) {
        // The pad is made active before it is filled, so the hero model is created under an active
        // pad.
        tab->SetActive(true);
        tab->SetData(*_currentOffer);
    }
    if (UI::Label* header = _header.Get()) header->text = UI::Localization::Get(_currentOffer->name);
    if (UI::Label* discount = _discountValue.Get())
        discount->text =
            UI::Localization::Format(DISCOUNT_KEY, {std::to_string(_currentOffer->discountPercent)});
    if (UI::Label* price = _priceValue.Get()) price->text = _currentOffer->price;
}

void OfferWindow::OnHide() {
    BaseWindow::OnHide();
    // Rewinds the opening tween, so the next OnShow plays it from the start.
    if (UI::TweenScale* scaler = _showScaler.Get()) scaler->ResetToBeginning();
}

void OfferWindow::OnButtonBuyClick() {
    BuyProduct();
}

// The product id is read before Hide, while the offer is surely still held. The window closes even
// if there is no offer or no offers manager; it doesn't wait for the purchase to finish.
void OfferWindow::BuyProduct() {
    if (_currentOffer)
        if (ZarrnOffers::OffersManager* offers = ZarrnOffers::OffersManager::Instance())
            offers->BuyProduct(_currentOffer->productID);
    Hide();
}

}  // namespace Quornix::Store
