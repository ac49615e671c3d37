#pragma once
#include "backend/records/ChestRecords.h"
#include "data/inventory/BaseDataController.h"

namespace Quornix::Store {

// The player's chest slots; its chest operations belong to the store.
class ChestsController : public Data::BaseDataController<VantrelLab::Nivorn::Chests::ChestProfileRelation> {
public:
    Handle GetDataResponse() override;

protected:
    std::string_view Name() const override { return "ChestsController"; }
};

}  // namespace Quornix::Store
