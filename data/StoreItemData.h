/*
 * Carries an item's ID and upgrade costs into UserData::BuyItemUpgrade, which takes
 * ticketsToUpgrade from the item's tickets and goldToUpgrade from the player's gold.
 */
#pragma once
#include "backend/records/Guid.h"
#include "backend/records/Repository.h"

namespace Quornix::Data {

// The hero store's snapshot of one item.
struct StoreItemData {
    int ID = 0;
    VantrelLab::Nivorn::Guid guid;
    int level = 0;
    bool maxLevel = false;
    VantrelLab::Nivorn::RarityLevel rarity = VantrelLab::Nivorn::RarityLevel::Simple;
    VantrelLab::Nivorn::ClassCategory category = VantrelLab::Nivorn::ClassCategory::None;
    int currentTickets = 0;
    int ticketsToUpgrade = 0;
    int goldToUpgrade = 0;
};

}  // namespace Quornix::Data
