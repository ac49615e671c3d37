/*
 * Reads login rewards, available offers and past offer purchases, and buys an offer. Offers and
 * purchases are different record types, so telling which offers are already bought means combining
 * two replies.
 */
#pragma once
#include <cstdint>
#include <string>

#include "backend/client/BaseServerAPI.h"
#include "backend/client/ServerEnvironment.h"
#include "backend/elo/EloResultModel.h"
#include "backend/records/Records.h"

namespace VantrelLab::Nivorn::Client {

class OfferClient : public BaseServerAPI {
public:
    std::shared_ptr<IResponseHandler<RecordList<::VantrelLab::Nivorn::Offers::LoginRewardModel>>>
    CheckLoginRewardsAsync() const {
        return CallServerAsync<RecordList<::VantrelLab::Nivorn::Offers::LoginRewardModel>>(
            ServerEnvironment::Offers::CheckLoginRewards, CookieAction::Ignore);
    }
    std::shared_ptr<IResponseHandler<RecordList<::VantrelLab::Nivorn::Offers::OfferPurchaseModel>>>
    GetPurchasedOffers() const {
        return CallServerAsync<RecordList<::VantrelLab::Nivorn::Offers::OfferPurchaseModel>>(
            ServerEnvironment::Offers::GetPurchasedOffers, CookieAction::Ignore);
    }
    std::shared_ptr<IResponseHandler<RecordList<::VantrelLab::Nivorn::Offers::OfferModel>>> GetOffersAsync()
        const {
        return CallServerAsync<RecordList<::VantrelLab::Nivorn::Offers::OfferModel>>(
            ServerEnvironment::Offers::GetOffers, CookieAction::Ignore);
    }
    // The two values travel together as one BuyProductRequest, with the token first and the offer
    // id second. Both are of type Text, so swapping them compiles without complaint; keep the
    // order when changing either signature.
    std::shared_ptr<IResponseHandler<std::shared_ptr<::VantrelLab::Nivorn::Offers::OfferPurchaseModel>>>
    BuyOfferAsync(Text token, Text offerId) const {
        return CallServerAsync<std::shared_ptr<::VantrelLab::Nivorn::Offers::OfferPurchaseModel>>(
            ServerEnvironment::Offers::BuyOfferAsync,
            ::VantrelLab::Nivorn::Billing::BuyProductRequest(token, offerId), CookieAction::Ignore);
    }
};

}  // namespace VantrelLab::Nivorn::Client
