/*
 * Declares the bank tile that serves both pack kinds through two Init overloads, each with its own
 * callback type. The last Init decides what Reward and ItemType report.
 */
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "backend/records/EconomicsRecords.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/GameObject.h"
#include "platform/ui/UITexture.h"
#include "store/bank/ProductBase.h"
#include "store/offers/Offers.h"

namespace Quornix::Store {

// A gold pack (bought with gems) or a gem pack (bought with real money) of the bank.
class ProductSimple : public ProductBase {
public:
    // A prefix only: SetGemLook appends a pack number from 1 to 6 to form the texture path.
    static constexpr std::string_view GEM_PACK_GENERAL_NAME = "UI/Textures/Currencies/gems_pack_";
    static constexpr std::string_view GOLD_PACK_GENERAL_NAME = "UI/Textures/Currencies/gold_pack_";

    Engine::Ref<Engine::GameObject> GoldIcon, GemsIcon, CurencyIcon;
    Engine::Ref<UI::UITexture> itemTexture;
    Engine::Ref<Engine::GameObject> _vfx;
    Engine::Ref<UI::Label> _headerReward;
    // Receives the store's billing id, since real-money packs are bought through the store. Init
    // for a gold product clears it.
    std::function<void(const std::string& billingId)> BuyGemsCallback;
    // Receives the backend's product id and the price in gems. Init for a store gem pack clears
    // it.
    std::function<void(const VantrelLab::Nivorn::Guid& productId, int price)> BuyGoldCallback;

    Engine::GameObject* VFX() const { return _vfx.Get(); }

    void Init(const VantrelLab::Nivorn::Economics::EconomicsProductModel& product,
              std::function<void(const VantrelLab::Nivorn::Guid&, int)> buyAction);
    void Init(const ZarrnOffers::BaseProduct& product, std::function<void(const std::string&)> buyAction);
    void OnBuyGold();
    void OnBuyGems();

    int Reward() const { return _rewardInt; }
    VantrelLab::Nivorn::ShopVariants ItemType() const { return _itemType; }

private:
    void SetGemLook();
    void SetGoldLook();
    void Fill(const std::string& name, int reward);

    VantrelLab::Nivorn::Guid _economicProductID;
    int _rewardInt = 0;
    VantrelLab::Nivorn::ShopVariants _itemType = VantrelLab::Nivorn::ShopVariants::HardToSoftShop;
    std::string _productName;
    // Its connected state tells Init whether the button already has a click handler.
    Engine::Connection buyHandler;
};

}  // namespace Quornix::Store
