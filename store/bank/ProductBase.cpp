/*
 * Holds what the bank's product cards share: checking a balance, sending the player to the pad of
 * a missing currency, and filling price labels from the store. The first two are static and need
 * no card, while the price is read per card through its billing id.
 */
#include "store/bank/ProductBase.h"

#include <sstream>

#include "data/UserData.h"
#include "foundation/settings/RuntimeValues.h"
#include "foundation/windows/SpeakerWindow.h"
#include "platform/engine/core/Log.h"
#include "store/bank/BankWindow.h"
#include "store/purchases/Purchaser.h"

namespace Quornix::Store {

// A balance equal to the price is enough: 100 gems buy goods priced 100. Without a profile nothing
// can be bought, and every currency other than gems is measured against gold.
bool ProductBase::IsCanBuy(Data::CurrencyType currency, int price) {
    const Data::ProfileController* profile = Data::UserData::profileController();
    if (!profile) return false;
    return (currency == Data::CurrencyType::Gems ? profile->CurrentGems() : profile->CurrentGold()) >= price;
}

void ProductBase::ShowNotEnoughWindow(Data::CurrencyType currency) {
    const bool gems = currency == Data::CurrencyType::Gems;
    // Showing a shown window is refused: the bank goes first, then comes back on the pad.
    BankWindow::HideWindow();
    BankWindow::ShowWindow(gems ? CategoryType::Gems : CategoryType::Gold);
    const auto& texts = Foundation::RuntimeValues::GeneralTexts();
    SpeakerWindow::ShowWindow(gems ? texts.NotEnoughGems : texts.NotEnoughGold);
}

// Start calls this on each card. Goods without a billing id return at once, so a price that the
// card wrote itself, as ProductChest does, is left standing.
void ProductBase::SetLocalizedPrice() {
    if (_billingProductID.empty()) return;
    const Purchaser* purchaser = Purchaser::Instance();
    const Services::Product* product = purchaser ? purchaser->GetProduct(_billingProductID) : nullptr;
    // Also reached when there is no purchaser at all; both labels then keep their earlier text.
    if (!product) {
        Engine::Log::Error("[Bank] The store does not know the product " + _billingProductID);
        return;
    }
    std::ostringstream price;
    price << product->metadata.localizedPrice;
    if (UI::Label* label = _price.Get()) label->text = price.str();
    if (UI::Label* label = _currency.Get()) label->text = product->metadata.isoCurrencyCode;
}

}  // namespace Quornix::Store
