#pragma once
#include <string>

#include "data/CurrencyType.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace Quornix::Store {

// A card of the bank that sells one product; gem-priced goods check the player's gems first.
class ProductBase : public Engine::Component {
public:
    // The store product id; empty for goods bought with gems.
    std::string _billingProductID;
    int _priceInt = 0;
    Engine::Ref<UI::Button> _buyButton;
    Engine::Ref<UI::Label> _price, _currency;

    static bool IsCanBuy(Data::CurrencyType currency, int price);
    // The bank again on the pad of the missing currency, with the guide saying so.
    static void ShowNotEnoughWindow(Data::CurrencyType currency);
    // The store's localized price and currency code, for store products.
    void SetLocalizedPrice();

protected:
    void Start() override { SetLocalizedPrice(); }
};

}  // namespace Quornix::Store
