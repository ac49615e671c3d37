#pragma once
#include "backend/records/OfferRecords.h"

namespace Quornix::Store::ZarrnOffers {

enum class OfferType { None = 0, Chest = 1, Item = 2, Gold = 3 };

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
};

}  // namespace Quornix::Store::ZarrnOffers
