/*
 * Fills a special offer's card from the parsed offer and forwards its two clicks. Init writes the
 * parts common to every offer, then shows at most one of the chest, gold and card sections
 * according to the offer's type. The offer is kept, so that ShowInfo can pass it to the offer
 * window and OnBuyOffer can send its product id to the offers manager. Both clicks do nothing
 * until Init has received an offer.
 */
#include "store/bank/ProductOffer.h"

#include "platform/engine/core/Log.h"
#include "platform/ui/Localization.h"
#include "store/offers/OfferWindow.h"
#include "store/offers/OffersManager.h"

namespace Quornix::Store {

namespace {
void SetActive(const Engine::Ref<Engine::GameObject>& object, bool value) {
    if (Engine::GameObject* go = object.Get()) go->SetActive(value);
}
}  // namespace

void ProductOffer::Init(std::shared_ptr<ZarrnOffers::BaseOffer> data) {
    _data = std::move(data);
    // Without an offer the card is left exactly as it was, neither refilled nor switched on, but
    // the stored offer is now empty and the clicks do nothing.
    if (!_data) return;
    // All three sections are hidden first, so a card filled a second time does not keep the
    // section of its previous offer.
    SetActive(_chestItem, false);
    SetActive(_goldItem, false);
    SetActive(_cardItem, false);
    // A local default stands in when no settings are assigned. It is declared outside the choice
    // because the reference below may bind to it for the rest of the method.
    const OfferContentSettings fallback;
    const OfferContentSettings& settings = _settings ? *_settings.Get() : fallback;
    if (UI::Label* header = _header.Get()) header->text = UI::Localization::Get(_data->name);
    if (UI::Label* discount = _discountValue.Get())
        discount->text = std::to_string(_data->discountPercent) + " %";
    if (UI::Label* price = _priceValue.Get()) price->text = _data->price;
    if (UI::Widget* content = _contentBackground.Get())
        content->color = settings.GetBackgroundColor(_data->rarity);
    if (GradientTexture* general = _generalBackground.Get()) {
        general->gradientTop = settings.GetGradientTop(_data->rarity);
        general->gradientBottom = settings.GetGradientBottom(_data->rarity);
    }
    switch (_data->type) {
        case ZarrnOffers::OfferType::Gold:
            // The type alone does not prove what the content is, so the cast checks it. A mismatch
            // leaves the gold section hidden, while the header and price still show.
            if (const auto* gold =
                    dynamic_cast<const ZarrnOffers::DailyGoldOffer*>(_data->specialData.get())) {
                SetActive(_goldItem, true);
                // The label gets the total over all days, not one day's share: 7 days of 100 gold
                // show "700".
                if (UI::Label* total = _goldPerDay.Get())
                    total->text = std::to_string(gold->dayCount * gold->goldPerDay);
                if (UI::Label* days = _dayCountFull.Get())
                    days->text = OfferContentSettings::GetDayCountText(gold->dayCount);
            }
            break;
        case ZarrnOffers::OfferType::Item:
            if (const auto* item = dynamic_cast<const ZarrnOffers::ItemOffer*>(_data->specialData.get())) {
                SetActive(_cardItem, true);
                if (UI::UITexture* card = _cardTexture.Get())
                    card->mainTexture = OfferContentSettings::GetCharacterTexture(item->itemID);
                if (UI::UITexture* back = _cardBackground.Get())
                    back->mainTexture = OfferContentSettings::GetCardBackgroundTexture(item->itemID);
                if (UI::Sprite* icon = _iconCategory.Get())
                    icon->spriteName = OfferContentSettings::GetCharacterCategoryIcon(item->itemID);
            }
            break;
        case ZarrnOffers::OfferType::Chest:
            // Needs no cast, because the picture depends only on the offer's own rarity and the
            // chest's contents are not read here.
            SetActive(_chestItem, true);
            if (UI::UITexture* chest = _chesTexture.Get())
                chest->mainTexture = OfferContentSettings::GetChestTexture(_data->rarity);
            break;
        // An offer of no known kind stays on the pad with its title, discount and price but
        // without a content section.
        case ZarrnOffers::OfferType::None:
            break;
    }
    // Switched on last, once the labels and the section are filled.
    gameObject()->SetActive(true);
}

void ProductOffer::ShowInfo() {
    if (_data) OfferWindow::ShowWindow(_data);
}

void ProductOffer::OnBuyOffer() {
    if (!_data) return;
    // The manager takes over from here and gets only the product id; the card does not change its
    // own look on a purchase.
    if (ZarrnOffers::OffersManager* offers = ZarrnOffers::OffersManager::Instance())
        offers->BuyProduct(_data->productID);
    else
        Engine::Log::Error("[Bank] No offers manager buys " + _data->productID);
}

}  // namespace Quornix::Store
