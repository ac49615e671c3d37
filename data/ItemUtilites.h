#pragma once
#include <optional>
#include <string>

#include "data/ItemType.h"
#include "foundation/util/StaticUtilites.h"

namespace Quornix::Data {

// The shared helpers with those that read the catalogues and the player's data.
struct ItemUtilites : Foundation::StaticUtilites {
    // The level of the player's own weapon or hero with that item id. 0 without an id or for any other
    // kind, and 0 with a logged error when the player's data do not hold the item.
    static int GetMyItemLevelByGuid(Data::ItemType item, const std::optional<Guid>& itemGuid);

    // The highest item level of Simple, Middle and Epic from the upgrade prices, cached; 0 for any other
    // rarity. The three are read together on first use and again once the prices have been replaced by
    // a later load, so a reloaded catalogue never leaves stale maxima behind.
    static int GetMaxLevelByRarity(RarityLevel rarityLevel);
    // Reads one maximum from the upgrade prices; 0 (logged by the query) when the rarity has no row.
    static int SetMaxLevelByRarity(RarityLevel rarityLevel);

    // `PathToIcon` followed by the pack's picture number, at least 1: the more a pack holds, the larger.
    static std::string GetProductTexture(ShopVariants shopCategory, int amount,
                                         const std::string& PathToIcon);
    // Gem packs (real-money offers of the gem kind) whose price is at most `amount`.
    static int GemGemIcon(int amount);
    // Gold packs of the shop whose value is at most `amount`.
    static int GetGoldIcon(int amount);
};

}  // namespace Quornix::Data
