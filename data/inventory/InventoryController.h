#pragma once
#include <optional>

#include "backend/records/ChestRecords.h"
#include "backend/records/Guid.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Routine.h"

namespace Quornix::Data {

// What the player data holder needs of an inventory controller of any kind: load, reload, the report of
// every load, and the local patch after a reward.
class InventoryController {
public:
    using Guid = VantrelLab::Nivorn::Guid;
    using Reward = VantrelLab::Nivorn::Chests::ChestRewardInfo;

    Engine::Event<> OnDataLoaded;

    InventoryController() {
        OnDataLoaded.Add([] {});
    }
    virtual ~InventoryController() = default;
    InventoryController(const InventoryController&) = delete;
    InventoryController& operator=(const InventoryController&) = delete;

    // Loads with routines on the host.
    virtual void Init(Engine::Component& host) = 0;
    // Reloads; a controller that was never initialised ends at once, without a report.
    virtual Engine::Routine UpdateData() = 0;
    // The local update after a reward: the Guid of the item it concerned; the base changes nothing.
    virtual std::optional<Guid> AddItemLocal(const Reward&) { return std::nullopt; }
};

}  // namespace Quornix::Data
