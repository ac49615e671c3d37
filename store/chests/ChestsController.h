#pragma once
#include <memory>

#include "backend/records/ChestRecords.h"
#include "data/inventory/BaseDataController.h"
#include "platform/engine/core/Routine.h"
#include "platform/engine/core/Task.h"

namespace Quornix::Store {

// The player's chests, each in a slot the backend gave it: below 0 pending (rank rewards, card packs),
// 0 to 99 the general slots of the main menu, 100 and up the win-streak chest. The queries read the
// list in memory; the three slot actions each post one route and change nothing locally on a failure
// (an error reply, or no reply within the wait).
class ChestsController : public Data::BaseDataController<VantrelLab::Nivorn::Chests::ChestProfileRelation> {
public:
    using Chest = std::shared_ptr<VantrelLab::Nivorn::Chests::ChestProfileRelation>;
    static constexpr int WINSTREAK_SLOT_NUMBER = 100;

    // The player's chest controller, once the player data load has made it.
    static ChestsController* Current();
    // Adds the chest slots to the player data's controllers; before the sign-in.
    static void AddToUserData();

    Handle GetDataResponse() override;

    // The first chest in that slot, or none.
    Chest GetChestBySlot(int slot) const;
    // The chests of slots 0 to 99, oldest received first; equal times keep the list order.
    Records GetGeneralChests() const;
    bool IsHaveAnyOpeningChest() const;
    // The first chest of a slot from 100 up, or none.
    Chest GetWinstreakChest() const;
    // Of the player's pending chests, the one in the lowest slot; none, logged, when none is pending.
    static Chest GetNewestChestInNegativeSlot();
    // The first pending card pack in list order, else the first pending chest; none, logged, when none is
    // pending.
    static Chest GetCardPackChest();

    // Starts opening the slot's chest, then reloads the list (which carries the new opening time).
    // True once the backend has accepted.
    Engine::Task<bool> StartOpeningChest(int currentChestIndex);
    // Opens the slot's chest at once for gems; the profile and the list are reloaded, the content unused.
    Engine::Routine BuyChest(int currentChestIndex);
    // Shortens the slot's opening: the chest in memory takes the reply's opening time, no reload.
    // True once the chest in memory has the shortened time.
    Engine::Task<bool> SpeedUpChest(int currentChestIndex);

protected:
    std::string_view Name() const override { return "ChestsController"; }
};

}  // namespace Quornix::Store
