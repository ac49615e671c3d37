/*
 * Finds an item's class in the hero or weapon catalogue, depending on its type, and returns that
 * class's icon, with ClassCategory::None standing in for unknown items.
 */
#include "heroes/ClassIcons.h"

#include "data/CharsStaticLib.h"
#include "heroes/WeaponsStaticLib.h"

namespace Quornix::Heroes {

std::string ClassIcons::GetSpecIconByID(int itemID, Data::ItemType itemType) {
    const auto category = itemType == Data::ItemType::Char
                              ? Data::CharsStaticLib::GetCharSpecialization(itemID)
                              : WeaponsStaticLib::GetWeaponCategory(itemID);
    return GetSpecIconByCategory(category.value_or(ClassCategory::None));
}

}  // namespace Quornix::Heroes
