/*
 * Describes booster offers: those made to a player for a hero or a weapon, their price and reward
 * by rarity, and the rules and periods for making them. The two player relations share one base
 * for the item id, state and time, and each adds an item of its own type. Every record passes its
 * members to a visitor through Fields, and derived records call the base list first.
 * BoosterOfferModel also reports a total that is computed rather than stored.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "backend/records/CharacterRecords.h"
#include "backend/records/Json.h"
#include "backend/records/Repository.h"
#include "backend/records/WeaponRecords.h"

namespace VantrelLab::Nivorn::Boosters {

enum class BoosterState : std::int32_t { Purchased = 0, OnSale = 1, NotAvailable = 2 };
// The unnamed argument only selects the overload by its type. Names and numbers here must stay in
// step with the enum.
constexpr auto DescribeEnum(BoosterState) {
    return MakeEnumTable("VantrelLab.Nivorn.Boosters.BoosterState",
                         {{"Purchased", 0}, {"OnSale", 1}, {"NotAvailable", 2}});
}

enum class BoosterActivityType : std::int32_t { Weekday = 0, Weekend = 1, Holiday = 2 };
constexpr auto DescribeEnum(BoosterActivityType) {
    return MakeEnumTable("VantrelLab.Nivorn.Boosters.BoosterActivityType",
                         {{"Weekday", 0}, {"Weekend", 1}, {"Holiday", 2}});
}

// A booster offer made to the player for one item.
struct BoosterProfileRelation : ProfileProperty {
protected:
    // Protected, so that only derived relations can be built: the base has neither a FullName nor
    // an Item.
    BoosterProfileRelation() = default;

public:
    Guid ItemId;
    // Purchased is the default, so an offer whose state was not filled in reads as already bought.
    BoosterState State = BoosterState::Purchased;
    DateTime OfferTime;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        ProfileProperty::Fields(self, v);
        NIVORN_FIELD(ItemId);
        NIVORN_FIELD(State);
        NIVORN_FIELD(OfferTime);
    }
};

struct BoosterCharacterProfileRelation : BoosterProfileRelation {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Boosters.BoosterCharacterProfileRelation";

    // May be null while ItemId is set; the id alone does not bring the item with it.
    std::shared_ptr<Characters::CharacterItemModel> Item;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        // Visits the shared offer members, and through them those of ProfileProperty, before Item.
        // Without it only Item would be listed.
        BoosterProfileRelation::Fields(self, v);
        NIVORN_FIELD(Item);
    }
};

struct BoosterWeaponProfileRelation : BoosterProfileRelation {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Boosters.BoosterWeaponProfileRelation";

    std::shared_ptr<Weapons::WeaponItemModel> Item;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        BoosterProfileRelation::Fields(self, v);
        NIVORN_FIELD(Item);
    }
};

// What a booster of one rarity costs and gives.
struct BoosterRewardModel {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Boosters.BoosterRewardModel";

    Guid Id;
    RarityLevel Rarity = RarityLevel::Simple;
    std::int32_t Price = 0;
    std::int32_t TicketsCount = 0;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        NIVORN_FIELD(Id);
        NIVORN_FIELD(Rarity);
        NIVORN_FIELD(Price);
        NIVORN_FIELD(TicketsCount);
    }
};

// Rule for making booster offers.
struct BoosterOfferModel {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Boosters.BoosterOfferModel";

    Guid Id;
    std::int32_t Tier = 0;
    std::int32_t BoostersCount = 0;
    std::int32_t ChanceSimple = 0;
    std::int32_t ChanceMiddle = 0;
    std::int32_t ChanceEpic = 0;
    BoosterActivityType Activity = BoosterActivityType::Weekday;

    // The sum of the three weights, wrapping as 32-bit arithmetic does. Written, never read.
    std::int32_t ChanceTotal() const {
        // Signed overflow is undefined in C++, so the sum is done unsigned and cast back. Weights
        // 70, 25 and 5 give 100; 2147483647, 1 and 0 wrap to -2147483648.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(ChanceSimple) +
                                         static_cast<std::uint32_t>(ChanceMiddle) +
                                         static_cast<std::uint32_t>(ChanceEpic));
    }

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        NIVORN_FIELD(Id);
        NIVORN_FIELD(Tier);
        NIVORN_FIELD(BoostersCount);
        NIVORN_FIELD(ChanceSimple);
        NIVORN_FIELD(ChanceMiddle);
        NIVORN_FIELD(ChanceEpic);
        // The total is worked out from the current weights when the visitor calls the lambda, so
        // it cannot go stale. The lambda holds self by reference and must not outlive this call.
        v.Computed("ChanceTotal", [&] { return self.ChanceTotal(); });
        NIVORN_FIELD(Activity);
    }
};

struct BoostersOffersSettings {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Boosters.BoostersOffersSettings";

    bool IsHollidayPeriod = false;
    // Both dates may be none, so callers must test them before working with PeriodDuration.
    std::optional<DateTime> NextPeriodDate;
    std::optional<DateTime> CurrentPeriodDate;
    TimeSpan PeriodDuration;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        NIVORN_FIELD(IsHollidayPeriod);
        NIVORN_FIELD(NextPeriodDate);
        NIVORN_FIELD(CurrentPeriodDate);
        NIVORN_FIELD(PeriodDuration);
    }
};

}  // namespace VantrelLab::Nivorn::Boosters
