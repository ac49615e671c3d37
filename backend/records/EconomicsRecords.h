/*
 * Defines the records of the in-game shop: a product, the reply to a purchase and the settings of
 * the rating reward. A purchase refers to its product by id and by shared pointer, and carries its
 * reward as a type text with a JSON text, which GetReward turns into a record on demand.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

#include "backend/records/Json.h"
#include "backend/records/RecordRegistry.h"
#include "backend/records/Repository.h"

namespace VantrelLab::Nivorn {

enum class ShopVariants : std::int32_t { RealToHardShop = 0, HardToSoftShop = 1, HardToChestShop = 2 };
constexpr auto DescribeEnum(ShopVariants) {
    return MakeEnumTable("VantrelLab.Nivorn.ShopVariants",
                         {{"RealToHardShop", 0}, {"HardToSoftShop", 1}, {"HardToChestShop", 2}});
}

namespace Economics {

// One product of the in-game shop.
struct EconomicsProductModel {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Economics.EconomicsProductModel";

    Guid Id;
    Text Name;
    // Text may be absent as well as empty, so test it before reading.
    Text BillingId;
    // Gold of a gold pack; for a chest product the chest's rarity as a number.
    std::int32_t Value = 0;
    std::int32_t Price = 0;
    ShopVariants Shop = ShopVariants::RealToHardShop;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        NIVORN_FIELD(Id);
        NIVORN_FIELD(Name);
        NIVORN_FIELD(BillingId);
        NIVORN_FIELD(Value);
        NIVORN_FIELD(Price);
        NIVORN_FIELD(Shop);
    }
};

// The reply of a shop purchase.
struct EconomicsPurchaseModel : ProfileProperty {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Economics.EconomicsPurchaseModel";

    Guid Id;
    Guid ProductId;
    // May be null even when ProductId is set; nothing in this struct links the two.
    std::shared_ptr<EconomicsProductModel> Product;
    DateTime PurchasedTime;
    // A text passed to ReadPayload along with RewardJson, so both must describe the same reward.
    // It is unrelated to the enumeration ChestRewardInfo::RewardType.
    Text RewardType;
    Text RewardJson;

    // A new payload record on every call.
    JsonResult<RecordValue> GetReward() const { return ReadPayload(RewardType, RewardJson); }

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        // Hands over the ProfileProperty members first; dropping this call would hide them from
        // the visitor.
        ProfileProperty::Fields(self, v);
        NIVORN_FIELD(Id);
        NIVORN_FIELD(ProductId);
        NIVORN_FIELD(Product);
        NIVORN_FIELD(PurchasedTime);
        NIVORN_FIELD(RewardType);
        NIVORN_FIELD(RewardJson);
    }
};

struct RatingRewardSettings {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Economics.RatingRewardSettings";

    std::int32_t GemReward = 0;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        NIVORN_FIELD(GemReward);
    }
};

}  // namespace Economics
}  // namespace VantrelLab::Nivorn
