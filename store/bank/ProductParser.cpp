/*
 * Loads offers, gem packs and the daily gold from the server and turns them into the shop's own
 * records. Each public request starts a coroutine on the shared ticker, and results come back
 * through OnOffersReady, OnGemsReady or OnReadyDailyGold. Offers and gem packs come from the same
 * server list and are split by kind. The coroutines share a Loads record with the parser, which
 * tells them after every wait whether the parser still exists and, for the two lists, whether
 * their request is still the latest. Goods unknown to the store are left out.
 */
#include "store/bank/ProductParser.h"

#include <sstream>

#include "backend/client/CallResult.h"
#include "backend/client/ServerAPI.h"
#include "data/ServerData.h"
#include "data/UserData.h"
#include "foundation/start/CoroutineTicker.h"
#include "platform/engine/core/Log.h"
#include "store/purchases/Purchaser.h"

namespace Quornix::Store::ZarrnOffers {

namespace N = VantrelLab::Nivorn;
namespace Offers = VantrelLab::Nivorn::Offers;
namespace Client = VantrelLab::Nivorn::Client;

// Shared by the parser and its running coroutines, so it outlives the parser for as long as one of
// them still waits.
struct ProductParser::Loads {
    ProductParser* parser = nullptr;
    // Each reload takes the next number; an answer for an older one is dropped.
    int offers = 0;
    // Counted apart from the offers, so reloading one list does not discard an answer for the
    // other.
    int products = 0;
};

ProductParser::ProductParser() : loads(std::make_shared<Loads>()) {
    loads->parser = this;
}

// Clearing the pointer is what tells a waiting coroutine that the parser is gone; each one checks
// it before touching the parser again.
ProductParser::~ProductParser() {
    loads->parser = nullptr;
}

// Runs on the shared ticker rather than on the parser, so a coroutine can resume after the parser
// is destroyed.
void ProductParser::StartCoroutine(Engine::Routine routine) {
    Foundation::CoroutineTicker::Ensure().StartCoroutine(std::move(routine));
}

// Empties the list at once, so readers see no offers until the answer arrives. Raising the number
// makes any earlier request stale: with 1 still waiting, a second call starts 2 and the answer to
// 1 is dropped.
void ProductParser::GetOffersFromServer() {
    availableOffers.clear();
    StartCoroutine(LoadOffers(loads, ++loads->offers));
}

void ProductParser::GetProductsFromServer() {
    _availableProducts.clear();
    StartCoroutine(LoadProducts(loads, ++loads->products));
}

void ProductParser::GetDailyGoldIfNeed() {
    StartCoroutine(LoadDailyGold(loads));
}

// Takes the shared record by value, which keeps it alive in the coroutine across the waits.
Engine::Routine ProductParser::LoadOffers(std::shared_ptr<Loads> loads, int generation) {
    const auto bought = co_await Client::SendAndWait(
        {"[Offers] ", "GetPurchasedOffers"}, [] { return Client::ServerAPI::Offers().GetPurchasedOffers(); },
        kWaitMs);
    // Checked again after each wait, because the parser may have gone or a newer reload may have
    // begun meanwhile. A stale request ends without raising the event, which is left to the newer
    // one.
    if (!loads->parser || loads->offers != generation) co_return;
    std::vector<std::shared_ptr<BaseOffer>> found;
    // One bought offer is enough to show none: the full list is then not requested and the result
    // stays empty. An answer that failed or is empty goes on to the full list.
    if (!(bought.Ok() && bought.Data() && !bought.Data()->empty())) {
        const auto all = co_await Client::SendAndWait(
            {"[Offers] ", "GetAllOffers"}, [] { return Client::ServerAPI::Offers().GetOffersAsync(); },
            kWaitMs);
        if (!loads->parser || loads->offers != generation) co_return;
        if (all.Ok() && all.Data())
            for (const auto& offer : *all.Data()) {
                // Gem packs are left to LoadProducts, which picks exactly this kind from the same
                // server list.
                if (!offer || offer->OfferTypeName == Offers::OfferVariats::RealToHardOffer) continue;
                if (!IsOfferAvailable(offer->Conditions)) continue;
                // CreateOffer returns null for an offer that cannot be sold or shown, and such an
                // offer is skipped without stopping the others.
                if (auto made = CreateOffer(*offer)) found.push_back(std::move(made));
            }
    }
    ProductParser* parser = loads->parser;
    // The list object stays the same: the bank and the manager hold it.
    parser->availableOffers.assign(found.begin(), found.end());
    // Raised for an empty or failed load too, so a listener is not left waiting. It comes last,
    // and the parser is not used after it.
    parser->OnOffersReady.Invoke();
}

Engine::Routine ProductParser::LoadProducts(std::shared_ptr<Loads> loads, int generation) {
    const auto all = co_await Client::SendAndWait(
        {"[Offers] ", "GetAllOffers"}, [] { return Client::ServerAPI::Offers().GetOffersAsync(); }, kWaitMs);
    // The same check as for offers, but against the product number.
    if (!loads->parser || loads->products != generation) co_return;
    ProductParser* parser = loads->parser;
    if (all.Ok() && all.Data())
        for (const auto& offer : *all.Data())
            if (offer && offer->OfferTypeName == Offers::OfferVariats::RealToHardOffer)
                if (auto made = CreateProduct(*offer)) parser->_availableProducts.push_back(std::move(made));
    // Listeners are told even when the request failed; the list is then empty.
    parser->OnGemsReady.Invoke();
}

// Carries no request number, so every call reports its own result, even when several overlap.
Engine::Routine ProductParser::LoadDailyGold(std::shared_ptr<Loads> loads) {
    const auto rewards = co_await Client::SendAndWait(
        {"[Offers] ", "CheckLoginRewards"},
        [] { return Client::ServerAPI::Offers().CheckLoginRewardsAsync(); }, kWaitMs);
    if (!loads->parser) co_return;
    int gold = 0;
    bool ready = false;
    // Only the first reward is looked at. A failed call, an empty list or a null first entry
    // leaves the result at not ready with 0 gold.
    if (rewards.Ok() && rewards.Data() && !rewards.Data()->empty() && rewards.Data()->front()) {
        const auto reward = rewards.Data()->front()->GetReward();
        const auto info = reward.value ? reward.value->As<Offers::GoldRewardInfo>() : nullptr;
        if (info) {
            ready = true;
            gold = info->GoldAmount;
        } else {
            Engine::Log::Error("[Offers] The first login reward is not gold; it is not shown");
        }
    }
    // Reports failure as well as success, as (false, 0) or (true, amount), and does nothing when
    // no callback is set.
    if (const auto& report = loads->parser->OnReadyDailyGold) report(ready, gold);
}

// Joins the store's price and its currency code, so 4.99 and EUR give "4.99 EUR". A product the
// store does not know gives an empty string and an error in the log.
std::string ProductParser::GetPrice(const std::string& itemID) {
    const Purchaser* purchaser = Purchaser::Instance();
    if (!purchaser || !purchaser->GetProduct(itemID)) {
        Engine::Log::Error("[Offers] The store does not know the product " + itemID);
        return {};
    }
    std::ostringstream price;
    price << purchaser->GetProductPrice(itemID) << " " << purchaser->GetProductISOCode(itemID);
    return price.str();
}

namespace {

// The server's offer names only a chest id; its rarity and the cards per rarity are looked up in
// the chest data here, so that data must be loaded by then.
std::shared_ptr<BaseOffer> FillChest(const Offers::ChestOfferModel& payload) {
    auto chest = std::make_shared<ChestOffer>();
    const auto& chests = Data::ServerData::Chests();
    chest->chestRarity = chests.GetRarity(payload.ChestId);
    chest->greenCardCount = chests.GetCardCount(payload.ChestId, N::RarityLevel::Simple);
    chest->blueCardCount = chests.GetCardCount(payload.ChestId, N::RarityLevel::Middle);
    chest->purpleCardCount = chests.GetCardCount(payload.ChestId, N::RarityLevel::Epic);
    chest->currency = {payload.GoldAmount, payload.GemAmount};
    return chest;
}

std::shared_ptr<BaseOffer> FillItem(const Offers::CharacterOfferModel& payload) {
    auto item = std::make_shared<ItemOffer>();
    item->itemID = payload.CharacterId;
    item->currency = {payload.GoldAmount, payload.GemAmount};
    return item;
}

std::shared_ptr<BaseOffer> FillGold(const Offers::DailyGoldOfferModel& payload) {
    auto gold = std::make_shared<DailyGoldOffer>();
    gold->dayCount = payload.DayCount;
    gold->goldPerDay = payload.DailyGoldAmount;
    gold->initialGoldCount = payload.InitialGoldAmount;
    return gold;
}

// Unpacks the reward as the payload type the caller expects and passes it to the matching fill
// function. A missing reward or one of another type gives null, which CreateOffer treats as a
// reason to drop the offer.
template <class Payload>
std::shared_ptr<BaseOffer> Fill(const Offers::OfferModel& offer,
                                std::shared_ptr<BaseOffer> (*fill)(const Payload&)) {
    const auto reward = offer.GetReward();
    const auto payload = reward.value ? reward.value->As<Payload>() : nullptr;
    if (!payload) return nullptr;
    return fill(*payload);
}

}  // namespace

// Builds the common part first, then the content for its kind in specialData, which ProductOffer
// later casts back to the concrete type. Returns null when the store does not sell the product or
// the content does not fit the kind.
std::shared_ptr<BaseOffer> ProductParser::CreateOffer(const Offers::OfferModel& offer) {
    auto made = std::make_shared<BaseOffer>();
    made->productID = offer.BillingId.value_or("");
    made->name = offer.LocalizationKey.value_or("");
    made->discountPercent = offer.Discount;
    made->type = GetOfferType(offer.OfferTypeName);
    made->rarity = offer.Rarity;
    // A kind the client does not know stays an offer of no kind, without a content.
    if (made->type == OfferType::None)
        Engine::Log::Warning("[Offers] The offer " + made->productID +
                             " is of a kind the client does not know");
    // Comes before the price is read. Since a missing billing id became an empty string, such an
    // offer is looked up under that empty id.
    if (!Purchaser::Instance() || !Purchaser::Instance()->GetProduct(made->productID)) {
        Engine::Log::Error("[Offers] The offer " + made->productID + " is not a product of the store");
        return nullptr;
    }
    made->price = GetPrice(made->productID);
    switch (made->type) {
        case OfferType::Chest:
            made->specialData = Fill<Offers::ChestOfferModel>(offer, &FillChest);
            break;
        case OfferType::Item:
            made->specialData = Fill<Offers::CharacterOfferModel>(offer, &FillItem);
            break;
        case OfferType::Gold:
            made->specialData = Fill<Offers::DailyGoldOfferModel>(offer, &FillGold);
            break;
        case OfferType::None:
            break;
    }
    // Offers of no kind are exempt, because they are meant to have no content; for the three known
    // kinds an empty content means the payload did not match.
    if (!made->specialData && made->type != OfferType::None) {
        Engine::Log::Error("[Offers] The offer " + made->productID + " carries a content of another kind");
        return nullptr;
    }
    return made;
}

// Returns null for a pack the store does not sell, and LoadProducts then leaves it out. The price
// shown comes from the store, not from the offer.
std::shared_ptr<BaseProduct> ProductParser::CreateProduct(const Offers::OfferModel& offer) {
    auto product = std::make_shared<BaseProduct>();
    product->billingId = offer.BillingId.value_or("");
    if (!Purchaser::Instance() || !Purchaser::Instance()->GetProduct(product->billingId)) {
        Engine::Log::Error("[Offers] The gem pack " + product->billingId + " is not a product of the store");
        return nullptr;
    }
    product->price = GetPrice(product->billingId);
    product->name = offer.LocalizationKey.value_or("");
    // A gem pack's price field holds its gems.
    product->reward = offer.Price;
    return product;
}

// Kinds without a case of their own, gem packs included, become None. LoadOffers filters gem packs
// out before they get here.
OfferType ProductParser::GetOfferType(Offers::OfferVariats kind) {
    switch (kind) {
        case Offers::OfferVariats::ChestOffer:
            return OfferType::Chest;
        case Offers::OfferVariats::CharacterOffer:
            return OfferType::Item;
        case Offers::OfferVariats::GoldDailyOffer:
            return OfferType::Gold;
        default:
            return OfferType::None;
    }
}

bool ProductParser::IsOfferAvailable(const Conditions& conditions) {
    return IsOfferAvailable(conditions, Data::UserData::CurrentLevel());
}

// Available when every start condition holds and no end condition does. With start "level at least
// 5" and end "level above 10", a current level of 4 counts as 5 and passes, while 10 counts as 11
// and ends the offer.
bool ProductParser::IsOfferAvailable(const Conditions& conditions, int currentLevel) {
    if (!conditions || conditions->empty()) return true;
    // Starts true so that an offer with only end conditions is open until one of them holds.
    bool startsHold = true;
    bool anyEndHolds = false;
    for (const auto& condition : *conditions) {
        // Null entries are ignored; a list of nothing else counts as no conditions at all.
        if (!condition) continue;
        const bool holds = CheckCondition(*condition, currentLevel);
        // One fulfilled end condition is enough to close the offer, while the start conditions
        // must all hold together. Any rule other than End counts as a start condition.
        if (condition->ConditionRule == Offers::OfferCondition::Rule::End)
            anyEndHolds = anyEndHolds || holds;
        else
            startsHold = startsHold && holds;
    }
    return startsHold && !anyEndHolds;
}

// Compares the player's value on the left with the condition's value on the right. The level is
// raised by one first, so a current level of 0 meets "equal to 1".
bool ProductParser::CheckCondition(const Offers::OfferCondition& condition, int currentLevel) {
    // Offers are only looked at for a player without a bought offer, so AnyOfferBuy is 0 here.
    const int left = condition.OfferVariable == Offers::OfferVariables::Level ? currentLevel + 1 : 0;
    const int right = condition.OfferValue;
    switch (condition.OfferComparisons) {
        case Offers::OfferComparisons::Equal:
            return left == right;
        case Offers::OfferComparisons::NotEqual:
            return left != right;
        case Offers::OfferComparisons::LessThan:
            return left < right;
        case Offers::OfferComparisons::GreaterThan:
            return left > right;
        case Offers::OfferComparisons::LessOrEqualTo:
            return left <= right;
        case Offers::OfferComparisons::GreaterOrEqualTo:
            return left >= right;
    }
    // Reached for a comparison outside the cases above. Counting it as not met keeps an offer
    // closed when it is a start condition and has no effect when it is an end condition.
    return false;
}

}  // namespace Quornix::Store::ZarrnOffers
