#pragma once
#include "backend/records/BoosterRecords.h"
#include "data/inventory/BaseDataController.h"

namespace Quornix::Data {

// The player's booster offers per hero and per weapon. Only the base load is used by the client.
class BoostersController
    : public BaseDataController<VantrelLab::Nivorn::Boosters::BoosterCharacterProfileRelation> {
public:
    using CharacterBoosters =
        VantrelLab::Nivorn::RecordList<VantrelLab::Nivorn::Boosters::BoosterCharacterProfileRelation>;
    using WeaponBoosters =
        VantrelLab::Nivorn::RecordList<VantrelLab::Nivorn::Boosters::BoosterWeaponProfileRelation>;

    CharacterBoosters PlayerCharacterBoosters;
    WeaponBoosters PlayerWeaponBoosters;

    Handle GetDataResponse() override;
    Engine::Routine LoadAllDatas();
    Engine::Routine LoadCharacterBoosters();
    Engine::Routine LoadWeaponBoosters();
    // Makes sure the weapon cards hold a record (0 cards) for that weapon.
    void UpdateLocalData(const Guid& guid);

protected:
    std::string_view Name() const override { return "BoostersController"; }
};

}  // namespace Quornix::Data
