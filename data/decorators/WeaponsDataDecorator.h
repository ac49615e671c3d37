#pragma once
#include "backend/records/WeaponRecords.h"
#include "data/decorators/ItemDataDecorator.h"

namespace Quornix::Data {

// Weapon catalogue queries.
class WeaponsDataDecorator : public ItemDataDecorator<VantrelLab::Nivorn::Weapons::WeaponItemModel> {
public:
    using ItemDataDecorator::ItemDataDecorator;
};

}  // namespace Quornix::Data
