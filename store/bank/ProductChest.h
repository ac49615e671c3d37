/*
 * Declares the chest card on top of ProductBase, which brings the price fields and the gem check.
 * Init must run before the card can sell anything, because it supplies the product id, price,
 * rarity and callback that a click passes on.
 */
#pragma once
#include <array>
#include <functional>

#include "backend/records/ChestRecords.h"
#include "backend/records/EconomicsRecords.h"
#include "platform/engine/core/GameObject.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Table.h"
#include "store/bank/ProductBase.h"

namespace Quornix::Store {

// A chest of the player's tier bought with gems, with a bubble that lists its cards.
class ProductChest : public ProductBase {
public:
    Engine::Ref<UI::Label> _headerReward;
    // Parent of the chest pictures; Init switches on the child whose index is the product's Value.
    Engine::Ref<Engine::GameObject> _RewardParent;
    Engine::Ref<UI::Table> _priceTable;
    // Green, blue and purple stand for the rarities Simple, Middle and Epic, in that order, and so
    // do the count labels below.
    Engine::Ref<Engine::GameObject> _greenCard, _blueCard, _purpleCard;
    Engine::Ref<UI::Label> _greenCardCount, _blueCardCount, _purpleCardCount;
    Engine::Ref<Engine::GameObject> _header, _infoVisual, _infoGrayOut, _infoIcon;
    Engine::Ref<UI::Panel> _visualPanel, _infolGrayOutPanel;
    Engine::Ref<UI::Table> _grid;
    // 0 and 1: the two card backs with the bubble closed; 2: both while it is open.
    std::array<Engine::Color, 3> colors{Engine::Color::White(), Engine::Color::White(),
                                        Engine::Color::Gray()};
    // Its size must stay below that of colors: back i uses colors[i], and the last colour is the
    // one for the open bubble.
    std::array<Engine::Ref<UI::Sprite>, 2> _backs;
    std::function<void(const VantrelLab::Nivorn::Guid&, int, VantrelLab::Nivorn::RarityLevel)> BuyCallback;

    void Init(
        const VantrelLab::Nivorn::Chests::ChestItemModel& chestModel,
        const VantrelLab::Nivorn::Economics::EconomicsProductModel& product,
        std::function<void(const VantrelLab::Nivorn::Guid&, int, VantrelLab::Nivorn::RarityLevel)> buyAction);
    void OnBuyClick();
    void ShowInfo();
    void HideInfo();

    bool IsInfoShown() const { return _infoBubbleState; }
    VantrelLab::Nivorn::RarityLevel Rarity() const { return _rarity; }

private:
    VantrelLab::Nivorn::RarityLevel _rarity = VantrelLab::Nivorn::RarityLevel::Simple;
    // The economics product's id, not the chest's; this is what the buy callback receives.
    VantrelLab::Nivorn::Guid _economicProductID;
    bool _infoBubbleState = false;
};

}  // namespace Quornix::Store
