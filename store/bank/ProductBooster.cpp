/*
 * Fills a booster card and switches it between its on-sale and purchased looks. Init stores the
 * booster's data first, since both looks read it, then picks the look from the server's state and
 * connects the buy button. A click moves the card to the purchased look itself and then reports
 * the item and its type through the callback, without waiting for an answer.
 */
#include "store/bank/ProductBooster.h"

#include "backend/records/EnumNames.h"
#include "data/CardLibEnum.h"
#include "foundation/util/StaticUtilites.h"
#include "platform/engine/core/Log.h"

namespace Quornix::Store {

namespace N = VantrelLab::Nivorn;

void ProductBooster::Init(const N::Guid& itemId, N::RarityLevel rarity, const std::string& clientScriptId,
                          BoosterType boostType, N::Boosters::BoosterState boostState,
                          std::function<void(const N::Guid&, BoosterType)> buyAction) {
    // These fields must be set before a look is chosen: the looks copy the id and type into the
    // public fields and build the icon path from them.
    _itemId = itemId;
    _rarity = rarity;
    _type = boostType;
    _clientScriptId = clientScriptId;
    // Any state other than these two leaves the card's look and its active flag as they were.
    if (boostState == N::Boosters::BoosterState::Purchased)
        SetPurchasedLook();
    else if (boostState == N::Boosters::BoosterState::OnSale)
        SetOnSaleLook();
    // An empty action keeps the callback from an earlier Init rather than clearing it.
    if (buyAction) BuyCallback = std::move(buyAction);
    // Connecting only once keeps a second Init from making one click buy twice.
    if (UI::Button* buy = _buyButton.Get(); buy && !buyHandler.Connected())
        buyHandler = buy->onClick.Connect([this] { OnBuyClick(); });
}

void ProductBooster::SetOnSaleLook() {
    gameObject()->SetActive(true);
    if (Engine::GameObject* card = _cardActive.Get()) card->SetActive(true);
    if (Engine::GameObject* card = _cardInactive.Get()) card->SetActive(false);
    _itemID = _itemId;
    _boosterType = _type;
    gameObject()->SetName(N::EnumName(_rarity));
    if (UI::UITexture* background = _background2.Get())
        background->mainTexture = Foundation::StaticUtilites::GetCardBackgroundName(_rarity);
    SetIcon(_hero.Get());
}

void ProductBooster::SetPurchasedLook() {
    gameObject()->SetActive(true);
    if (Engine::GameObject* card = _cardActive.Get()) card->SetActive(false);
    if (Engine::GameObject* card = _cardInactive.Get()) card->SetActive(true);
    _itemID = _itemId;
    _boosterType = _type;
    if (UI::Button* buy = _buyButton.Get()) buy->SetIsEnabled(false);
    SetIcon(_heroInactive.Get());
}

void ProductBooster::OnBuyClick() {
    // Disables the button before the callback runs, so the callback already finds the card in its
    // bought state.
    SetPurchasedLook();
    if (BuyCallback) BuyCallback(_itemID, _boosterType);
}

std::string ProductBooster::IconPath(BoosterType type, const std::string& clientScriptId) {
    if (type == BoosterType::Null) return {};
    int scriptId = 0;
    try {
        // Text that does not start with a number, or one too large for an int, throws and leaves
        // the id at 0, whose name is then used. Trailing characters are accepted: "12a" reads as
        // 12.
        scriptId = std::stoi(clientScriptId);
    } catch (const std::exception&) {
        Engine::Log::Warning("[Bank] The booster's client id '" + clientScriptId + "' is no number");
    }
    const char* folder =
        type == BoosterType::Weapon ? "UI/Textures/Cards/Weapons/" : "UI/Textures/Cards/Characters/hero_";
    return folder + Data::CardLibEnum::Name(scriptId);
}

// A booster of no kind keeps the template's picture and size, because it has no icon path.
void ProductBooster::SetIcon(UI::UITexture* icon) const {
    if (!icon || _type == BoosterType::Null) return;
    icon->mainTexture = IconPath(_type, _clientScriptId);
    // The card icon's picture is drawn larger than the template's icon box.
    icon->width = icon->width * 175 / 100;
    // Multiplying before dividing keeps the fraction in integer arithmetic: 90 becomes 15750 / 100
    // = 157, whereas 175 / 100 taken first would be 1 and change nothing.
    icon->height = icon->height * 175 / 100;
}

}  // namespace Quornix::Store
