#pragma once
#include <functional>
#include <optional>
#include <string>

#include "backend/records/Repository.h"

namespace Quornix::Foundation {
class BaseWindow;
}

namespace Quornix::Store {

// A gem purchase the backend has confirmed.
struct GemPurchase {
    enum class Kind { Gold, Chest };
    Kind kind = Kind::Gold;
    // The product's name ("Chest " and the rarity name for a chest).
    std::string productName;
    int price = 0;
    VantrelLab::Nivorn::RarityLevel rarity = VantrelLab::Nivorn::RarityLevel::Simple;
};

// The bank's pads, in the order of its strip.
enum class CategoryType { Gold = 0, Gems = 1, Chests = 2, Offers = 3 };

// What the store hands to the layers above it, filled by the composition root. Each is optional: an
// empty one is skipped (with a log line where the player would miss something).
struct StoreSeams {
    // Analytics of a level-up shown to the player (the stored 0-based level).
    std::function<void(int level)> onLevelUp;
    // Analytics of a confirmed gem purchase.
    std::function<void(const GemPurchase&)> onGemPurchase;
    // Analytics of a real-money purchase the backend has credited: store product id, localized price.
    std::function<void(const std::string& productId, const std::string& priceText)> onRealProductBuy;
    // The rank road window: shows it (true for its reward mode) and tells whether a window is it.
    std::function<void(bool isShowReward)> showRankRoad;
    std::function<bool(const Foundation::BaseWindow*)> isRankRoad;
    // The bank window on a pad, or on the pad it chooses itself.
    std::function<void(std::optional<CategoryType> category)> showBank;
    // The chest window on a slot, opened from a slot view.
    std::function<void(int slot)> showChestWindow;
    // The ad front: whether a rewarded advert is ready, showing one (exactly one of the two callbacks
    // follows) and starting the ad services again.
    std::function<bool()> isAdReady;
    std::function<void(std::function<void()> success, std::function<void()> failure)> showRewardedAd;
    std::function<void()> initAdServices;
    // Analytics of a chest sped up by an advert (its rarity, the stored 0-based level).
    std::function<void(VantrelLab::Nivorn::RarityLevel rarity, int level)> onChestSpeedUp;
    // The texture of the player's rank icon in the currency bar.
    std::function<std::string()> myRankIcon;

    static StoreSeams& Current();
    // Opens the bank through the seam; a warning when no bank is set up.
    static void ShowBank(std::optional<CategoryType> category = std::nullopt);
};

}  // namespace Quornix::Store
