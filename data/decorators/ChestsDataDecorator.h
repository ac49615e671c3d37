#pragma once
#include <memory>

#include "backend/records/ChestRecords.h"
#include "data/decorators/ServerDataDecorator.h"

namespace Quornix::Data {

// Chest catalogue queries.
class ChestsDataDecorator : public ServerDataDecorator<VantrelLab::Nivorn::Chests::ChestItemModel> {
public:
    using ServerDataDecorator::ServerDataDecorator;

    // The first chest with that id, or none.
    std::shared_ptr<VantrelLab::Nivorn::Chests::ChestItemModel> GetChest(
        const VantrelLab::Nivorn::Guid& chestId) const {
        return FindFirst([&](const auto& record) { return record.Id == chestId; });
    }
};

}  // namespace Quornix::Data
