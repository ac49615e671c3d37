#pragma once
#include "backend/records/ChestRecords.h"
#include "data/inventory/BaseDataController.h"

namespace Quornix::Store {

// The player's chest slots; its chest operations belong to the store.
class ChestsController : public Data::BaseDataController<VantrelLab::Nivorn::Chests::ChestProfileRelation> {
public:
    // The player's chest controller, once the player data load has made it.
    static ChestsController* Current();
    // Adds the chest slots to the player data's controllers; before the sign-in.
    static void AddToUserData();

    Handle GetDataResponse() override;

protected:
    std::string_view Name() const override { return "ChestsController"; }
};

}  // namespace Quornix::Store
