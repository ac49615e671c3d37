#pragma once
#include <memory>
#include <string>

#include "backend/records/Guid.h"
#include "backend/records/Repository.h"

namespace Quornix::Store::ZarrnOffers {

enum class OfferType { None = 0, Chest = 1, Item = 2, Gold = 3 };

struct InstantCurrency {
    int goldCount = 0;
    int gemsCount = 0;
};

// A special offer as the client shows it; its kind's content sits in specialData.
struct BaseOffer {
    virtual ~BaseOffer() = default;
    std::string productID;
    std::string name;
    OfferType type = OfferType::None;
    VantrelLab::Nivorn::RarityLevel rarity = VantrelLab::Nivorn::RarityLevel::Simple;
    // The store's localized price and currency code.
    std::string price;
    int discountPercent = 0;
    std::shared_ptr<BaseOffer> specialData;
};

// A gem pack of the bank.
struct BaseProduct : BaseOffer {
    std::string billingId;
    int reward = 0;
};

struct ChestOffer : BaseOffer {
    VantrelLab::Nivorn::RarityLevel chestRarity = VantrelLab::Nivorn::RarityLevel::Simple;
    InstantCurrency currency;
    int greenCardCount = 0;
    int blueCardCount = 0;
    int purpleCardCount = 0;
};

struct ItemOffer : BaseOffer {
    VantrelLab::Nivorn::Guid itemID;
    InstantCurrency currency;
};

struct DailyGoldOffer : BaseOffer {
    int initialGoldCount = 0;
    int dayCount = 0;
    int goldPerDay = 0;
};

}  // namespace Quornix::Store::ZarrnOffers
