/*
 * Looks up what a card upgrade costs by level and rarity. The two price queries share Row, which
 * finds the record and logs a miss, while the highest-level query scans the table itself.
 */
#include "data/decorators/TicketPricesDataDecorator.h"

#include "platform/engine/core/Log.h"

namespace Quornix::Data {

using VantrelLab::Nivorn::RarityLevel;

// The first row with both values wins. The query text serves only to name the caller in the log
// line, which is also written when no table is loaded.
std::shared_ptr<VantrelLab::Nivorn::Tickets::TicketPriceModel> TicketPricesDataDecorator::Row(
    int level, RarityLevel rarity, const char* query) const {
    if (const auto data = GetData())
        for (const auto& row : *data)
            if (row && row->Level == level && row->Rarity == rarity) return row;
    Engine::Log::Error(std::string("[Data] ") + query + ": no upgrade price for level " +
                       std::to_string(level) + " and rarity " + VantrelLab::Nivorn::EnumName(rarity));
    return nullptr;
}

std::optional<int> TicketPricesDataDecorator::GetTicketsToUpgrade(int level, RarityLevel rarity) const {
    const auto row = Row(level, rarity, "GetTicketsToUpgrade");
    // A stored price of 0 stays distinct from a missing row, which gives none.
    return row ? std::optional<int>(row->TicketsValue) : std::nullopt;
}

std::optional<int> TicketPricesDataDecorator::GetCurrencyToUpgrade(int level, RarityLevel rarity) const {
    const auto row = Row(level, rarity, "GetCurrencyToUpgrade");
    return row ? std::optional<int>(row->CurrencyValue) : std::nullopt;
}

// Takes the largest level and does not check for gaps: rows for levels 1, 2 and 4 give 4.
std::optional<int> TicketPricesDataDecorator::GetMaxLevelInRarity(RarityLevel rarityLevel) const {
    std::optional<int> highest;
    if (const auto data = GetData())
        for (const auto& row : *data)
            if (row && row->Rarity == rarityLevel && (!highest || row->Level > *highest))
                highest = row->Level;
    if (!highest)
        Engine::Log::Error("[Data] GetMaxLevelInRarity: no upgrade prices for rarity " +
                           VantrelLab::Nivorn::EnumName(rarityLevel));
    return highest;
}

}  // namespace Quornix::Data
