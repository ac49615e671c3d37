/*
 * Fills a chest card, sells the chest for gems and opens or closes its card-list bubble. Init
 * takes the contents from the chest model and the price and id from the economics product, and
 * keeps the id, price and rarity that OnBuyClick later hands to the callback. A buy click closes
 * the bubble, checks the gem balance, and then either reports the purchase or leads the player to
 * the gems pad. The flag _infoBubbleState ties ShowInfo, HideInfo and the buy click together.
 */
#include "store/bank/ProductChest.h"

#include "platform/engine/core/Transform.h"
#include "platform/ui/Localization.h"

namespace Quornix::Store {

namespace N = VantrelLab::Nivorn;

namespace {
void SetActive(const Engine::Ref<Engine::GameObject>& object, bool value) {
    if (Engine::GameObject* go = object.Get()) go->SetActive(value);
}
}  // namespace

void ProductChest::Init(const N::Chests::ChestItemModel& chestModel,
                        const N::Economics::EconomicsProductModel& product,
                        std::function<void(const N::Guid&, int, N::RarityLevel)> buyAction) {
    // Cleared here and set again as the last step, so the card has no purchase to report until its
    // id, price and rarity are all in place.
    BuyCallback = nullptr;
    gameObject()->SetActive(true);
    // The product's Value serves as the index of the child picture to show; when there is no such
    // child, no picture is switched on.
    if (Engine::GameObject* pictures = _RewardParent.Get())
        if (Engine::Transform* picture = pictures->transform()->GetChild(product.Value))
            picture->gameObject()->SetActive(true);
    // Simple is the starting choice, so a rarity that is neither Epic nor Middle gets the common
    // title and is reported to the buyer as Simple.
    std::string_view key = "ChestRarity_Common";
    _rarity = N::RarityLevel::Simple;
    if (chestModel.Rarity == N::RarityLevel::Epic) {
        key = "ChestRarity_Legendary";
        _rarity = N::RarityLevel::Epic;
    } else if (chestModel.Rarity == N::RarityLevel::Middle) {
        key = "ChestRarity_Rare";
        _rarity = N::RarityLevel::Middle;
    }
    if (UI::Label* header = _headerReward.Get()) header->text = UI::Localization::Get(key);
    _economicProductID = product.Id;
    _priceInt = product.Price;
    if (UI::Label* price = _price.Get()) price->text = std::to_string(product.Price);
    // Laid out after the price text is written, so that the table works with the new label.
    if (UI::Table* table = _priceTable.Get()) table->Reposition();
    for (auto [card, label, rarity] : {std::tuple{&_greenCard, &_greenCardCount, N::RarityLevel::Simple},
                                       {&_blueCard, &_blueCardCount, N::RarityLevel::Middle},
                                       {&_purpleCard, &_purpleCardCount, N::RarityLevel::Epic}}) {
        // Sums the card counts over all actions of one rarity: two Middle actions with 3 and 2
        // cards show 5 on the blue card. A rarity without cards hides its entry and leaves its
        // text alone.
        int count = 0;
        if (chestModel.ChestActions)
            for (const auto& action : *chestModel.ChestActions)
                if (action && action->Rarity == rarity) count += action->CardCount;
        SetActive(*card, count > 0);
        if (UI::Label* text = label->Get(); text && count > 0) text->text = std::to_string(count);
    }
    BuyCallback = std::move(buyAction);
}

void ProductChest::OnBuyClick() {
    if (_infoBubbleState) HideInfo();
    // The check comes before the callback, so a purchase the player cannot pay for never reaches
    // it.
    if (!IsCanBuy(Data::CurrencyType::Gems, _priceInt)) {
        ShowNotEnoughWindow(Data::CurrencyType::Gems);
        return;
    }
    // The purchase's analytics follow the backend's confirmation, in the reward flow.
    if (BuyCallback) BuyCallback(_economicProductID, _priceInt, _rarity);
}

// Works as a toggle: a second call while the bubble is open closes it.
void ProductChest::ShowInfo() {
    if (_infoBubbleState) {
        HideInfo();
        return;
    }
    _infoBubbleState = true;
    SetActive(_infoGrayOut, true);
    SetActive(_infoVisual, true);
    if (UI::Table* grid = _grid.Get()) grid->Reposition();
    // Puts the bubble two levels above the grey-out panel, for example 12 over 10. Without that
    // panel the base is 0 and the bubble gets 2.
    if (UI::Panel* panel = _visualPanel.Get())
        panel->depth = (_infolGrayOutPanel ? _infolGrayOutPanel->depth : 0) + 2;
    SetActive(_infoIcon, false);
    SetActive(_header, false);
    // Both backs take the third colour here, while HideInfo gives each back its own colour by
    // index.
    for (const auto& back : _backs)
        if (UI::Sprite* sprite = back.Get()) sprite->color = colors[2];
}

void ProductChest::HideInfo() {
    if (UI::Panel* panel = _visualPanel.Get())
        panel->depth = (_infolGrayOutPanel ? _infolGrayOutPanel->depth : 0) - 2;
    SetActive(_infoGrayOut, false);
    SetActive(_infoVisual, false);
    SetActive(_infoIcon, true);
    SetActive(_header, true);
    for (std::size_t i = 0; i < _backs.size(); ++i)
        if (UI::Sprite* sprite = _backs[i].Get()) sprite->color = colors[i];
    _infoBubbleState = false;
}

}  // namespace Quornix::Store
