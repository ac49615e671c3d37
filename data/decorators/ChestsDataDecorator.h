#pragma once
#include <memory>

#include "backend/records/ChestRecords.h"
#include "data/CurrencyType.h"
#include "data/decorators/ServerDataDecorator.h"

namespace Quornix::Data {

// Chest catalogue queries. Each looks the chest up by id, the first match winning; a chest the catalogue
// does not hold reads as Simple with nothing in it, and is logged.
class ChestsDataDecorator : public ServerDataDecorator<VantrelLab::Nivorn::Chests::ChestItemModel> {
public:
    using ServerDataDecorator::ServerDataDecorator;
    using Guid = VantrelLab::Nivorn::Guid;

    // The first chest with that id, or none.
    std::shared_ptr<VantrelLab::Nivorn::Chests::ChestItemModel> GetChest(const Guid& chestId) const {
        return FindFirst([&](const auto& record) { return record.Id == chestId; });
    }

    VantrelLab::Nivorn::RarityLevel GetRarity(const Guid& chestId) const;
    // The cards of that rarity over the chest's rules.
    int GetCardCount(const Guid& chestId, VantrelLab::Nivorn::RarityLevel cardRarity) const;
    // Gold for Gold, gems for any other currency.
    int GetCurrency(const Guid& chestId, CurrencyType currency) const;
    int GetExp(const Guid& chestId) const;

private:
    std::shared_ptr<VantrelLab::Nivorn::Chests::ChestItemModel> Find(const Guid& chestId) const;
};

}  // namespace Quornix::Data
