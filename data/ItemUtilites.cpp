/*
 * Answers item questions by combining the loaded catalogues with the player's own data. Levels
 * come from the weapon and hero controllers in UserData, maximum levels from the upgrade prices
 * through a per-application cache, and shop pictures from counting the packs at or below an
 * amount. Missing data give 0, or picture 1 for a pack, so callers need no separate failure path.
 */
#include "data/ItemUtilites.h"

#include "data/RarityOffset.h"
#include "data/ServerData.h"
#include "data/UserData.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/Log.h"

namespace Quornix::Data {

// The rarity offsets and the price constants of StaticUtilites must stay equal; changing one side
// alone stops the build here.
static_assert(RarityOffset(VantrelLab::Nivorn::RarityLevel::Simple) ==
              Foundation::StaticUtilites::RARITY_SIMPLE_PRICE);
static_assert(RarityOffset(VantrelLab::Nivorn::RarityLevel::Middle) ==
              Foundation::StaticUtilites::RARITY_MIDDLE_PRICE);
static_assert(RarityOffset(VantrelLab::Nivorn::RarityLevel::Epic) ==
              Foundation::StaticUtilites::RARITY_EPIC_PRICE);
static_assert(RarityOffset(VantrelLab::Nivorn::RarityLevel::Special) ==
              Foundation::StaticUtilites::RARITY_OTHER_PRICE);

int ItemUtilites::GetMyItemLevelByGuid(ItemType item, const std::optional<Guid>& itemGuid) {
    if (!itemGuid) return 0;
    std::optional<int> level;
    // Tells the two failures apart in the log: no controller yet, or a controller that does not
    // hold the item.
    bool loaded = false;
    if (item == ItemType::Weapon) {
        const auto* weapons = UserData::weaponsController();
        loaded = weapons != nullptr;
        if (weapons) level = weapons->GetItemLevelByGuid(*itemGuid);
    } else if (item == ItemType::Char) {
        const auto* heroes = UserData::charactersController();
        loaded = heroes != nullptr;
        if (heroes) level = heroes->GetItemLevelByGuid(*itemGuid);
    } else {
        return 0;
    }
    if (level) return *level;
    Engine::Log::Error(std::string("[ItemUtilites] GetMyItemLevelByGuid: ") +
                       (loaded ? "the player does not own item " : "no player data for item ") +
                       itemGuid->ToString());
    return 0;
}

namespace {
// The cached maxima and the price table they were read from.
struct MaxLevelCache {
    bool filled = false;
    // Kept to recognise a later load: a table that differs from this one makes the maxima stale.
    DataTable<VantrelLab::Nivorn::Tickets::TicketPriceModel> source;
    int SIMPLE_RARITY_MAX_LEVEL = 0;
    int MIDDLE_RARITY_MAX_LEVEL = 0;
    int EPIC_RARITY_MAX_LEVEL = 0;
};
}  // namespace

int ItemUtilites::SetMaxLevelByRarity(RarityLevel rarityLevel) {
    return ServerData::TicketPrices().GetMaxLevelInRarity(rarityLevel).value_or(0);
}

int ItemUtilites::GetMaxLevelByRarity(RarityLevel rarityLevel) {
    auto& cache = Engine::AppStatic<MaxLevelCache>::Get();
    auto prices = ServerData::TicketPrices().GetData();
    // `filled` is tested as well because an untouched `source` could equal a table that has not
    // been loaded, and the first call must still read.
    if (!cache.filled || cache.source != prices) {
        cache.SIMPLE_RARITY_MAX_LEVEL = SetMaxLevelByRarity(RarityLevel::Simple);
        cache.MIDDLE_RARITY_MAX_LEVEL = SetMaxLevelByRarity(RarityLevel::Middle);
        cache.EPIC_RARITY_MAX_LEVEL = SetMaxLevelByRarity(RarityLevel::Epic);
        cache.source = std::move(prices);
        cache.filled = true;
    }
    switch (rarityLevel) {
        case RarityLevel::Simple:
            return cache.SIMPLE_RARITY_MAX_LEVEL;
        case RarityLevel::Middle:
            return cache.MIDDLE_RARITY_MAX_LEVEL;
        case RarityLevel::Epic:
            return cache.EPIC_RARITY_MAX_LEVEL;
        default:
            return 0;
    }
}

std::string ItemUtilites::GetProductTexture(ShopVariants shopCategory, int amount,
                                            const std::string& PathToIcon) {
    // The number is the pack's rank by size. With gold packs of value 100, 500 and 1000, an
    // `amount` of 500 counts two packs and gives picture 2. For gems `amount` is compared with the
    // price, not with the gems held.
    int index = shopCategory == ShopVariants::RealToHardShop   ? GemGemIcon(amount)
                : shopCategory == ShopVariants::HardToSoftShop ? GetGoldIcon(amount)
                                                               : 0;
    // Shops without a ranking, and a catalogue that is not loaded, count 0; the pictures start at
    // 1.
    if (index == 0) index = 1;
    return PathToIcon + std::to_string(index);
}

namespace {
template <class Row, class Predicate>
int CountRows(const DataTable<Row>& table, Predicate&& counts) {
    // A missing table counts as 0 and null rows are skipped, so the predicate gets a real row.
    int n = 0;
    if (table)
        for (const auto& row : *table) n += row && counts(*row) ? 1 : 0;
    return n;
}
}  // namespace

int ItemUtilites::GemGemIcon(int amount) {
    return CountRows(ServerData::AllProductsForReal(), [amount](const auto& offer) {
        return offer.OfferTypeName == VantrelLab::Nivorn::Offers::OfferVariats::RealToHardOffer &&
               offer.Price <= amount;
    });
}

int ItemUtilites::GetGoldIcon(int amount) {
    return CountRows(ServerData::AllProducts(), [amount](const auto& product) {
        return product.Shop == ShopVariants::HardToSoftShop && product.Value <= amount;
    });
}

}  // namespace Quornix::Data
