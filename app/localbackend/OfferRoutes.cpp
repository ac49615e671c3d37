/*
 * Registers the handlers that turn a signed store purchase into currency, a hero, chest content or
 * running daily gold, and those that list, pay out or reclaim later. A purchase is checked against
 * its token and the game data before the ChangeProfile callback touches the profile and the store.
 * Such a callback edits the profile it is handed, writes rows through the store, fills reply and
 * returns true when all of it worked. A daily-gold purchase leaves a row that the login check
 * reads on later days.
 */
#include <algorithm>

#include "app/localbackend/BackendRoutes.h"
#include "app/localbackend/ChestRewards.h"
#include "app/localbackend/RouteHelpers.h"
#include "app/localbackend/ServerErrors.h"
#include "backend/records/ServerExceptions.h"
#include "platform/services/PurchaseSigning.h"

namespace Quornix::LocalBackend {

namespace N = VantrelLab::Nivorn;
using RouteHelpers::Ok;
using RouteHelpers::ReadBody;

namespace {

RouteReply PurchaseRepeated(const N::Guid& profileId, const std::string& orderId, const std::string& product) {
    const N::Offers::PurchaseRepeatedException error(profileId, orderId, product);
    return ServerErrors::Reply(409, N::Offers::PurchaseRepeatedException::FullName, error.what(),
                               {{"ProfileId", profileId.ToString()}, {"OrderId", orderId}, {"Product", product}});
}

// A server day runs from midnight to midnight of the server's clock in universal time.
N::DateTime DayStart(const N::DateTime& at) {
    // The remainder is the time since midnight, so taking it off leaves the day's first tick: 2
    // days and 5 hours become 2 days. Reward dates are built from such day starts and so fall due
    // at midnight.
    const std::int64_t ticks = at.Ticks() - at.Ticks() % N::TimeSpan::TicksPerDay;
    return N::DateTime::FromTicks(ticks, N::DateTimeKind::Utc).value_or(at);
}
N::DateTime DaysAfter(const N::DateTime& day, std::int64_t days) {
    return day.Add(N::TimeSpan::FromTicks(days * N::TimeSpan::TicksPerDay)).value_or(day);
}

template <class T>
void SetReward(N::Offers::OfferPurchaseModel& purchase, const T& reward) {
    // Type name and JSON belong together: the text alone does not say which reward it holds, so
    // both are set from the same object.
    purchase.RewardType = std::string(T::FullName);
    purchase.RewardJson = N::WriteJson(reward);
}

}  // namespace

void BackendRoutes::AddOfferRoutes() {
    Add(Env::Offers::BuyOfferAsync, Needs::Profile, [this](Call& call) {
        RouteReply refusal;
        const auto request = ReadBody<N::Billing::BuyProductRequest>(call.route, call.body, refusal);
        if (!request) return refusal;
        const std::string productId = request->ProductId.value_or("");
        // The token is the store's word that it charged this order for this product; it is never logged.
        const auto claims =
            Services::PurchaseSigning::VerifyToken(purchaseSigningKey, request->Token.value_or(""));
        if (!claims) {
            log("[LocalBackend] OfferPlayer/BuyOffer: a purchase of '" + productId +
                "' carries no valid store signature");
            return ServerErrors::BadRequest("The purchase token is not valid");
        }
        // The signature vouches for the product named in the token, not for the one in the
        // request. Without this comparison a valid token for one product would buy another.
        if (claims->productId != productId) {
            log("[LocalBackend] OfferPlayer/BuyOffer: the token was issued for another product than '" +
                productId + "'");
            return ServerErrors::BadRequest("The purchase token does not match the product");
        }
        const auto offer = data.OfferByBillingId(productId);
        if (!offer) return ServerErrors::BadRequest("No real-money product has the store id " + productId);
        const auto reward = offer->GetReward();
        if (!reward.value) return ServerErrors::StoreFailure();

        return ChangeProfile(call, [&](N::Profile& profile, RouteReply& reply) {
            // The order id comes from the verified token, not from the request body. The look-up
            // covers the orders of all profiles, so an order used on one profile is refused on
            // another too.
            if (store.PurchaseProfile(claims->orderId)) {
                reply = PurchaseRepeated(profile.Id, claims->orderId, productId);
                return false;
            }
            N::Offers::OfferPurchaseModel purchase;
            purchase.Id = N::Guid::New();
            purchase.ProfileId = profile.Id;
            purchase.OfferId = offer->Id;
            purchase.ProductName = productId;
            purchase.Token = request->Token;
            purchase.OrderId = claims->orderId;
            purchase.PurchaseTime = UtcNow();
            // Tries one reward type after another; As gives null for a type that does not fit. A
            // branch that matches credits the profile and calls SetReward, so the record written
            // below holds what was granted.
            if (const auto gems = reward.value->As<N::Offers::GemOfferModel>()) {
                profile.HardCurrencyCount += gems->GemAmount;
                SetReward(purchase, N::Offers::GemRewardinfo{gems->GemAmount});
            } else if (const auto gold = reward.value->As<N::Offers::GoldOfferModel>()) {
                profile.SoftCurrencyCount += gold->GoldAmount;
                SetReward(purchase, N::Offers::GoldRewardInfo{gold->GoldAmount});
            } else if (const auto daily = reward.value->As<N::Offers::DailyGoldOfferModel>()) {
                // The initial gold now, then the daily gold on each of the next DayCount server days
                // the player asks for it.
                profile.SoftCurrencyCount += daily->InitialGoldAmount;
                // With DayCount 3 bought on day 10, the first reward is due on day 11 and the row
                // expires at the start of day 14, which pays on days 11, 12 and 13. A zero or
                // negative DayCount makes both dates equal, so nothing more is paid.
                const N::DateTime today = DayStart(UtcNow());
                const N::Offers::OfferDailyGoldProfileRelation running{
                    N::Guid::New(),      profile.Id,
                    offer->Id,           DaysAfter(today, 1 + std::max(0, daily->DayCount)),
                    DaysAfter(today, 1), daily->DailyGoldAmount};
                if (!store.AddDailyGold(running)) return false;
                SetReward(purchase, N::Offers::GoldRewardInfo{daily->InitialGoldAmount});
            } else if (const auto hero = reward.value->As<N::Offers::CharacterOfferModel>()) {
                // Own succeeds for a hero the profile already has and keeps its level, so such a
                // purchase still goes through with its gold and gems.
                if (!store.Own(profile.Id, ItemKind::Hero, hero->CharacterId)) return false;
                profile.SoftCurrencyCount += hero->GoldAmount;
                profile.HardCurrencyCount += hero->GemAmount;
                SetReward(purchase, N::Offers::CharacterOfferRewardInfo{hero->GoldAmount, hero->GemAmount,
                                                                        hero->CharacterId});
            } else if (const auto chestOffer = reward.value->As<N::Offers::ChestOfferModel>()) {
                const auto chest = data.Chest(chestOffer->ChestId);
                if (!chest) return false;
                ChestRewards rewards(data, store, random);
                const auto content = rewards.Grant(profile, *chest, UtcNow());
                if (!content) return false;
                profile.SoftCurrencyCount += chestOffer->GoldAmount;
                profile.HardCurrencyCount += chestOffer->GemAmount;
                N::Offers::ChestOfferRewardInfo info;
                info.GoldAmount = chestOffer->GoldAmount;
                info.GemAmount = chestOffer->GemAmount;
                info.ChestContent = std::make_shared<N::Chests::ChestContentInfo>(*content);
                info.ChestRariry = chest->Rarity;
                SetReward(purchase, info);
            } else {
                reply = ServerErrors::BadRequest("The product " + productId + " grants nothing this backend knows");
                return false;
            }
            // Comes after the branches because the stored JSON must already carry RewardType and
            // RewardJson. The order id is the table's primary key, so a second insert of it fails
            // here as well.
            if (!store.AddPurchase(profile.Id, claims->orderId, N::WriteJson(purchase))) return false;
            if (!store.SetLastRealPurchase(profile.Id, UtcNow())) return false;
            ++profile.ShopRealCurrencyPurchases;
            reply = Ok(purchase);
            return true;
        });
    });
    Add(Env::Offers::GetPurchasedOffers, Needs::Profile, [this](Call& call) {
        const auto session = CurrentProfile(*call.session);
        if (!session) return ServerErrors::ProfileNotFound(N::Guid{});
        N::RecordList<N::Offers::OfferPurchaseModel> purchases;
        for (const auto& record : store.Purchases(session->Id)) {
            auto read = N::ReadJson<std::shared_ptr<N::Offers::OfferPurchaseModel>>(record);
            if (read.value && *read.value) purchases.push_back(*read.value);
        }
        return Ok(purchases);
    });
    // The daily gold of the running daily-gold offers, at most once per server day each, in one reward.
    Add(Env::Offers::CheckLoginRewards, Needs::Profile, [this](Call& call) {
        return ChangeProfile(call, [&](N::Profile& profile, RouteReply& reply) {
            const N::DateTime now = UtcNow();
            std::int32_t gold = 0;
            for (const auto& running : store.DailyGold(profile.Id)) {
                // Due from NextRewardDate on and up to, but not including, ExpireDate. Missed days
                // are not made up: with a reward due on day 11 and the next call on day 13, the
                // amount is paid once and the date moves to day 14.
                if (now < running.NextRewardDate || !(now < running.ExpireDate)) continue;
                if (!store.SetNextDailyGold(running.Id, DaysAfter(DayStart(now), 1))) return false;
                gold += running.DailyGoldAmount;
            }
            N::RecordList<N::Offers::LoginRewardModel> rewards;
            // Several running offers add up, so 100 and 50 give one reward of 150. With nothing
            // due the reply is an empty list, which is still a success.
            if (gold > 0) {
                profile.SoftCurrencyCount += gold;
                auto reward = std::make_shared<N::Offers::LoginRewardModel>();
                reward->Key = std::string(N::Offers::GoldRewardInfo::FullName);
                reward->Value = N::WriteJson(N::Offers::GoldRewardInfo{gold});
                rewards.push_back(std::move(reward));
            }
            reply = Ok(rewards);
            return true;
        });
    });
    // The account's purchases of the store before this one come back once as the gems they granted; the
    // profile is then marked, and later calls reclaim nothing.
    Add(Env::Reclaim::ReclaimPurchases, Needs::Profile, [this](Call& call) {
        // Old purchases are kept by account, and taking them deletes them. The first profile of
        // the account to call gets them all; another of its profiles then gets 0 gems and is
        // marked too.
        const N::Guid account = call.session->account;
        return ChangeProfile(call, [&](N::Profile& profile, RouteReply& reply) {
            std::int32_t gems = 0;
            if (!profile.RewardReclaimed) {
                const auto old = store.TakeOldPurchases(account);
                if (!old) return false;
                for (const auto& offerId : *old) {
                    const auto offer = data.Offer(offerId);
                    // An unknown offer, an unreadable reward and a reward of another kind all end
                    // with pack null; they are logged and skipped, and the rest still counts.
                    const auto reward = offer ? offer->GetReward() : N::JsonResult<N::RecordValue>{};
                    const auto pack = reward.value ? reward.value->As<N::Offers::GemOfferModel>() : nullptr;
                    if (pack)
                        gems += pack->GemAmount;
                    else
                        log("[LocalBackend] ReclaimPlayer/ReclaimPurchases: the old purchase of " +
                            offerId.ToString() + " is no gem pack and reclaims nothing");
                }
                profile.HardCurrencyCount += gems;
                profile.RewardReclaimed = true;
            }
            reply = Ok(N::Offers::GemRewardinfo{gems});
            return true;
        });
    });
}

}  // namespace Quornix::LocalBackend
