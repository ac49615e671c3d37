/*
 * Declares the price lookups for upgrading cards, keyed by level and rarity, over the table held
 * by the loader.
 */
#pragma once
#include <optional>

#include "backend/records/TicketRecords.h"
#include "data/decorators/ServerDataDecorator.h"

namespace Quornix::Data {

// Card-upgrade price queries; a level and rarity without a row answer none with one log line.
class TicketPricesDataDecorator : public ServerDataDecorator<VantrelLab::Nivorn::Tickets::TicketPriceModel> {
public:
    using ServerDataDecorator::ServerDataDecorator;

    // None means that there is no price row, not that the upgrade is free, so callers must check
    // before using the number.
    std::optional<int> GetTicketsToUpgrade(int level, VantrelLab::Nivorn::RarityLevel rarity) const;
    std::optional<int> GetCurrencyToUpgrade(int level, VantrelLab::Nivorn::RarityLevel rarity) const;
    // The highest level that has a price row for the rarity, whatever the row order.
    std::optional<int> GetMaxLevelInRarity(VantrelLab::Nivorn::RarityLevel rarityLevel) const;

private:
    // Shared by both price queries; the returned record is the catalogue's own, not a copy.
    std::shared_ptr<VantrelLab::Nivorn::Tickets::TicketPriceModel> Row(int level,
                                                                       VantrelLab::Nivorn::RarityLevel rarity,
                                                                       const char* query) const;
};

}  // namespace Quornix::Data
