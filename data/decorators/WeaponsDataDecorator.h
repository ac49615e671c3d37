#pragma once
#include "backend/records/WeaponRecords.h"
#include "data/decorators/ItemDataDecorator.h"

namespace Quornix::Data {

// Weapon catalogue queries.
class WeaponsDataDecorator : public ItemDataDecorator<VantrelLab::Nivorn::Weapons::WeaponItemModel> {
public:
    using ItemDataDecorator::ItemDataDecorator;

    // The item of a weapon given by its game id (5) or its script id (1005): matched by text against
    // the script id, so both find the item "1005".
    Item GetItemByWeaponId(int weaponID) const { return GetItemModel(ItemId::WeaponScriptId(weaponID)); }
};

}  // namespace Quornix::Data
