#pragma once
#include <memory>
#include <string_view>

#include "backend/records/MobRecords.h"
#include "data/decorators/ServerDataDecorator.h"

namespace Quornix::Data {

// Mob catalogue queries; the mob subsystem adds its own over the same array.
class MobDataDecorator : public ServerDataDecorator<VantrelLab::Nivorn::Mobs::MobItemModel> {
public:
    using ServerDataDecorator::ServerDataDecorator;

    // The first mob with that id, or none.
    std::shared_ptr<VantrelLab::Nivorn::Mobs::MobItemModel> GetMob(
        const VantrelLab::Nivorn::Guid& mobId) const {
        return FindFirst([&](const auto& record) { return record.Id == mobId; });
    }

    // The first mob whose Name is exactly `mobName`; none when no record carries it.
    std::shared_ptr<VantrelLab::Nivorn::Mobs::MobItemModel> GetModel(std::string_view mobName) const {
        return FindFirst([&](const auto& record) { return record.Name == mobName; });
    }
};

}  // namespace Quornix::Data
