#pragma once
#include <string>

#include "data/ItemUtilites.h"

namespace Quornix::Heroes {

// The shared helpers with those that also read the weapon catalogue.
struct ClassIcons : Data::ItemUtilites {
    // The icon of the hero's specialization (Char) or the weapon's class (any other kind); empty text
    // when the catalogue does not know the item.
    static std::string GetSpecIconByID(int itemID, Data::ItemType itemType);
};

}  // namespace Quornix::Heroes
