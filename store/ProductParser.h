#pragma once
#include <memory>
#include <vector>

#include "backend/records/OfferRecords.h"
#include "store/Offers.h"

namespace Quornix::Store::ZarrnOffers {

// Decides which of the backend's offers apply to the player.
class ProductParser {
public:
    using Conditions = VantrelLab::Nivorn::RecordCollection<VantrelLab::Nivorn::Offers::OfferCondition>;

    static OfferType GetOfferType(VantrelLab::Nivorn::Offers::OfferVariats kind);
    // Against the current profile's level.
    static bool IsOfferAvailable(const Conditions& conditions);
    // No conditions: available; else every start condition holds and no end condition does.
    static bool IsOfferAvailable(const Conditions& conditions, int currentLevel);
    // The player's value on the left; an unknown comparison never holds.
    static bool CheckCondition(const VantrelLab::Nivorn::Offers::OfferCondition& condition, int currentLevel);

    std::vector<std::shared_ptr<BaseOffer>>& GetAvailableOffers() { return availableOffers; }

    std::vector<std::shared_ptr<BaseOffer>> availableOffers;
};

}  // namespace Quornix::Store::ZarrnOffers
