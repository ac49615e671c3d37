/*
 * Lists products and shops, buys a product by id, and handles the reward for rating the store.
 * ShopInfo is the record for one shop: its fields are listed once in a template function, and
 * GetShopsAsync returns a list of them. The purchase and reward calls return records of their own,
 * so a caller works from the reply and not from the product list it fetched earlier.
 */
#pragma once
#include <cstdint>
#include <string>

#include "backend/client/BaseServerAPI.h"
#include "backend/client/ServerEnvironment.h"
#include "backend/elo/EloResultModel.h"
#include "backend/records/Records.h"

namespace VantrelLab::Nivorn::Client {

// A shop of the economics controller; its text form is its title.
struct ShopInfo {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Client.ShopInfo";
    Text Name;
    Text Title;
    ShopInfo() = default;
    ShopInfo(Text name, Text title) : Name(std::move(name)), Title(std::move(title)) {}
    // Text may hold no value. A shop without a title gives an empty string; Name is not used as a
    // fallback.
    std::string ToString() const { return Title.value_or(""); }
    // Templated on both the object and the visitor, so one field list can serve const and
    // non-const shops and different kinds of visitor. A new member must be added here as well, or
    // code that walks the fields will not see it.
    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        NIVORN_FIELD(Name);
        NIVORN_FIELD(Title);
    }
};

}  // namespace VantrelLab::Nivorn::Client

namespace VantrelLab::Nivorn::Client {

class EconomicsClient : public BaseServerAPI {
public:
    std::shared_ptr<IResponseHandler<RecordList<::VantrelLab::Nivorn::Economics::EconomicsProductModel>>>
    GetProductsAsync() const {
        return CallServerAsync<RecordList<::VantrelLab::Nivorn::Economics::EconomicsProductModel>>(
            ServerEnvironment::Economics::GetProducts, CookieAction::Ignore);
    }
    // The id is the whole payload; no price or quantity is sent along with it.
    std::shared_ptr<
        IResponseHandler<std::shared_ptr<::VantrelLab::Nivorn::Economics::EconomicsPurchaseModel>>>
    BuyProductAsync(const Guid& productId) const {
        return CallServerAsync<std::shared_ptr<::VantrelLab::Nivorn::Economics::EconomicsPurchaseModel>>(
            ServerEnvironment::Economics::BuyProduct, productId, CookieAction::Ignore);
    }
    std::shared_ptr<IResponseHandler<RecordList<Client::ShopInfo>>> GetShopsAsync() const {
        return CallServerAsync<RecordList<Client::ShopInfo>>(ServerEnvironment::Economics::GetShops,
                                                             CookieAction::Ignore);
    }
    // This call asks for the reward itself, while StoreRatingRewardSettingsAsync only reads its
    // settings. The similar names make them easy to confuse.
    std::shared_ptr<IResponseHandler<std::shared_ptr<::VantrelLab::Nivorn::Offers::GemRewardinfo>>>
    GetStoreRatingRewardAsync() const {
        return CallServerAsync<std::shared_ptr<::VantrelLab::Nivorn::Offers::GemRewardinfo>>(
            ServerEnvironment::Economics::StoreRatingReward, CookieAction::Ignore);
    }
    std::shared_ptr<IResponseHandler<std::shared_ptr<::VantrelLab::Nivorn::Economics::RatingRewardSettings>>>
    StoreRatingRewardSettingsAsync() const {
        return CallServerAsync<std::shared_ptr<::VantrelLab::Nivorn::Economics::RatingRewardSettings>>(
            ServerEnvironment::Economics::StoreRatingRewardSettings, CookieAction::Ignore);
    }
};

}  // namespace VantrelLab::Nivorn::Client
