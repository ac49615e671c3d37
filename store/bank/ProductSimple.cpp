/*
 * Fills one bank tile from either a backend gold product or a store gem product and passes its
 * button click on to the caller. Each Init stores the product's values first, then picks the look,
 * which reads those stored values, and last sets the callback and connects the button. A gold
 * purchase is checked against the player's gems before the callback runs, while a gem purchase
 * goes straight to its callback with the store id.
 */
#include "store/bank/ProductSimple.h"

#include "data/ItemUtilites.h"
#include "store/purchases/Purchaser.h"

namespace Quornix::Store {

namespace N = VantrelLab::Nivorn;

// Shared by both Init overloads. It must run before SetGoldLook, which picks its texture from the
// reward stored here.
void ProductSimple::Fill(const std::string& name, int reward) {
    gameObject()->SetName(std::to_string(reward));
    _rewardInt = reward;
    if (UI::Label* header = _headerReward.Get()) header->text = std::to_string(reward);
    _productName = name;
}

void ProductSimple::Init(const N::Economics::EconomicsProductModel& product,
                         std::function<void(const N::Guid&, int)> buyAction) {
    Fill(product.Name.value_or(""), product.Value);
    _priceInt = product.Price;
    if (UI::Label* price = _price.Get()) price->text = std::to_string(product.Price);
    _economicProductID = product.Id;
    // Stored ahead of the look, because SetGemLook takes the picture number from this id. A
    // product without a billing id leaves it empty.
    _billingProductID = product.BillingId.value_or("");
    _itemType = product.Shop;
    if (_itemType == N::ShopVariants::RealToHardShop)
        SetGemLook();
    else
        SetGoldLook();
    gameObject()->SetActive(true);
    // One callback is cleared whenever the other is set, so a tile filled again does not keep the
    // previous product's buyer.
    BuyGemsCallback = nullptr;
    BuyGoldCallback = std::move(buyAction);
    // Connecting only while unconnected keeps a repeated Init from making one click raise two
    // purchases.
    if (UI::Button* buy = _buyButton.Get(); buy && !buyHandler.Connected())
        buyHandler = buy->onClick.Connect([this] { OnBuyGold(); });
}

void ProductSimple::Init(const ZarrnOffers::BaseProduct& product,
                         std::function<void(const std::string&)> buyAction) {
    Fill(product.name, product.reward);
    if (UI::Label* price = _price.Get()) price->text = product.price;
    const Purchaser* purchaser = Purchaser::Instance();
    // The label shows the store's own price text, while this number drops the fraction: 4.99
    // becomes 4. Without a purchaser it is 0.
    _priceInt = purchaser ? static_cast<int>(purchaser->GetProductPrice(product.billingId)) : 0;
    _itemType = N::ShopVariants::RealToHardShop;
    _billingProductID = product.billingId;
    SetGemLook();
    gameObject()->SetActive(true);
    BuyGemsCallback = std::move(buyAction);
    BuyGoldCallback = nullptr;
    if (UI::Button* buy = _buyButton.Get(); buy && !buyHandler.Connected())
        buyHandler = buy->onClick.Connect([this] { OnBuyGems(); });
}

void ProductSimple::SetGemLook() {
    // An id with none of the digits 1 to 6 leaves the path empty. One holding both 2 and 5 ends in
    // gems_pack_5.
    std::string path;
    // The pack's number in its store id names its picture; the last match wins.
    for (int n = 1; n <= 6; ++n)
        if (_billingProductID.find(std::to_string(n)) != std::string::npos)
            path = std::string(GEM_PACK_GENERAL_NAME) + std::to_string(n);
    if (UI::UITexture* texture = itemTexture.Get()) {
        texture->mainTexture = path;
        texture->gameObject()->SetActive(true);
    }
    if (Engine::GameObject* icon = GemsIcon.Get()) icon->SetActive(true);
    if (Engine::GameObject* icon = GoldIcon.Get()) icon->SetActive(false);
    if (Engine::GameObject* icon = CurencyIcon.Get()) icon->SetActive(false);
}

void ProductSimple::SetGoldLook() {
    if (UI::UITexture* texture = itemTexture.Get()) {
        texture->mainTexture = Data::ItemUtilites::GetProductTexture(
            N::ShopVariants::HardToSoftShop, _rewardInt, std::string(GOLD_PACK_GENERAL_NAME));
        texture->gameObject()->SetActive(true);
    }
    if (UI::Label* currency = _currency.Get()) currency->gameObject()->SetActive(false);
    if (Engine::GameObject* icon = GoldIcon.Get()) icon->SetActive(true);
    if (Engine::GameObject* icon = GemsIcon.Get()) icon->SetActive(false);
}

void ProductSimple::OnBuyGold() {
    // OnBuyGold compares the price with the gems held, and a shortage opens the not-enough window
    // without calling the buyer.
    if (!IsCanBuy(Data::CurrencyType::Gems, _priceInt)) {
        ShowNotEnoughWindow(Data::CurrencyType::Gems);
        return;
    }
    // The purchase's analytics follow the backend's confirmation, in the reward flow.
    if (BuyGoldCallback) BuyGoldCallback(_economicProductID, _priceInt);
}

void ProductSimple::OnBuyGems() {
    if (BuyGemsCallback) BuyGemsCallback(_billingProductID);
}

}  // namespace Quornix::Store
