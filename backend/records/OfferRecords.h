/*
 * Defines offers, the conditions that open and close them, the purchases made from them and the
 * payload records they can carry. A payload is not a typed member: it travels as a type name
 * beside a JSON text, and GetReward parses the pair anew each time it is called. Offers, purchases
 * and sign-in rewards all work this way, which lets one record type hold rewards of different
 * shapes. The two texts must therefore be changed together.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

#include "backend/records/BillingRecords.h"
#include "backend/records/ChestRecords.h"
#include "backend/records/Json.h"
#include "backend/records/ProfileRecords.h"
#include "backend/records/RecordRegistry.h"
#include "backend/records/Repository.h"

namespace VantrelLab::Nivorn::Offers {

// The numbers are set explicitly, so reordering the enumerators changes nothing, while renumbering
// would put them at odds with the table below.
enum class OfferVariats : std::int32_t {
    RealToHardOffer = 0,
    ChestOffer = 1,
    CharacterOffer = 2,
    GoldDailyOffer = 3
};
// The table repeats each name and number by hand; an enumerator added above has to be added here
// too.
constexpr auto DescribeEnum(OfferVariats) {
    return MakeEnumTable(
        "VantrelLab.Nivorn.Offers.OfferVariats",
        {{"RealToHardOffer", 0}, {"ChestOffer", 1}, {"CharacterOffer", 2}, {"GoldDailyOffer", 3}});
}

enum class OfferVariables : std::int32_t { Level = 0, AnyOfferBuy = 1 };
constexpr auto DescribeEnum(OfferVariables) {
    return MakeEnumTable("VantrelLab.Nivorn.Offers.OfferVariables", {{"Level", 0}, {"AnyOfferBuy", 1}});
}

// Says how an offer variable stands against a condition's value. Level with GreaterOrEqualTo and
// OfferValue 5, for example, expresses level 5 or higher.
enum class OfferComparisons : std::int32_t {
    Equal = 0,
    NotEqual = 1,
    LessThan = 2,
    GreaterThan = 3,
    LessOrEqualTo = 4,
    GreaterOrEqualTo = 5,
};
constexpr auto DescribeEnum(OfferComparisons) {
    return MakeEnumTable("VantrelLab.Nivorn.Offers.OfferComparisons", {{"Equal", 0},
                                                                       {"NotEqual", 1},
                                                                       {"LessThan", 2},
                                                                       {"GreaterThan", 3},
                                                                       {"LessOrEqualTo", 4},
                                                                       {"GreaterOrEqualTo", 5}});
}

// One start or end condition of an offer.
struct OfferCondition {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Offers.OfferCondition";

    // One record type serves both ends of an offer's life, and this tells which end a condition
    // belongs to.
    enum class Rule : std::int32_t { Start = 0, End = 1 };

    Guid Id;
    // The Id of the offer that the condition belongs to.
    Guid OfferModelId;
    Rule ConditionRule = Rule::Start;
    OfferVariables OfferVariable = OfferVariables::Level;
    // The member has the same name as its type, so the type needs its namespace; OfferVariable
    // above differs from its type and does not.
    Offers::OfferComparisons OfferComparisons = Offers::OfferComparisons::Equal;
    // Left at their defaults, the fields together describe a start condition of level equal to 0,
    // not an empty condition.
    std::int32_t OfferValue = 0;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        NIVORN_FIELD(Id);
        NIVORN_FIELD(OfferModelId);
        NIVORN_FIELD(ConditionRule);
        NIVORN_FIELD(OfferVariable);
        NIVORN_FIELD(OfferComparisons);
        NIVORN_FIELD(OfferValue);
    }
};
// Stands outside the struct, in the enclosing namespace, where argument-dependent lookup finds it
// for the nested enum.
constexpr auto DescribeEnum(OfferCondition::Rule) {
    return MakeEnumTable("VantrelLab.Nivorn.Offers.OfferCondition.Rule", {{"Start", 0}, {"End", 1}});
}

// One real-money offer or gem pack. For a gem pack (RealToHardOffer) Price is the number of gems; the
// money price comes from the store.
struct OfferModel {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Offers.OfferModel";

    Guid Id;
    Text Name;
    Text LocalizationKey;
    Text BillingId;
    RarityLevel Rarity = RarityLevel::Simple;
    // Start and end conditions lie in one collection; ConditionRule on each has to be read to
    // separate them.
    RecordCollection<OfferCondition> Conditions;
    std::int32_t Price = 0;
    std::int32_t Discount = 0;
    // An enum in spite of its name. The name of the payload's record type is a separate value,
    // RewardType.
    OfferVariats OfferTypeName = OfferVariats::RealToHardOffer;
    Text RewardType;
    Text RewardJson;

    // A new payload record on every call.
    JsonResult<RecordValue> GetReward() const { return ReadPayload(RewardType, RewardJson); }
    // The payload read as T without looking at RewardType.
    template <class T>
    JsonResult<std::shared_ptr<T>> GetReward() const {
        // Choosing T is up to the caller, since a T that disagrees with RewardType is not noticed
        // here. A plain GetReward() picks the overload above, as T can't be deduced.
        return ReadPayloadAs<T>(RewardJson);
    }

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        NIVORN_FIELD(Id);
        NIVORN_FIELD(Name);
        NIVORN_FIELD(LocalizationKey);
        NIVORN_FIELD(BillingId);
        NIVORN_FIELD(Rarity);
        NIVORN_FIELD(Conditions);
        NIVORN_FIELD(Price);
        NIVORN_FIELD(Discount);
        NIVORN_FIELD(OfferTypeName);
        NIVORN_FIELD(RewardType);
        NIVORN_FIELD(RewardJson);
    }
};

// A bought offer. Token and OrderId are secrets of the purchase: never log them in clear.
struct OfferPurchaseModel {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Offers.OfferPurchaseModel";

    Guid Id;
    Guid ProfileId;
    // Null unless it has been set, so use ProfileId when only the identity is needed. The struct
    // does not keep the two in step.
    std::shared_ptr<Nivorn::Profile> Profile;
    Guid OfferId;
    Text ProductName;
    Text Token;
    Text OrderId;
    DateTime PurchaseTime;
    // A record whose State and Type were never set reads as a completed standard purchase, so any
    // other state must be assigned explicitly.
    Billing::BillingPurchaseState State = Billing::BillingPurchaseState::Purchased;
    Billing::BillingPurchaseType Type = Billing::BillingPurchaseType::Standard;
    Text ProfileProviderKey;
    // The purchase has its own reward texts, so GetReward needs no lookup of the offer, and a
    // later change to the offer's texts does not alter them.
    Text RewardType;
    Text RewardJson;

    // A new payload record on every call.
    JsonResult<RecordValue> GetReward() const { return ReadPayload(RewardType, RewardJson); }

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        NIVORN_FIELD(Id);
        NIVORN_FIELD(ProfileId);
        NIVORN_FIELD(Profile);
        NIVORN_FIELD(OfferId);
        NIVORN_FIELD(ProductName);
        // Both secrets are listed like ordinary fields, so a visitor that walks the whole record
        // is handed them too; keep such output away from logs.
        NIVORN_FIELD(Token);
        NIVORN_FIELD(OrderId);
        NIVORN_FIELD(PurchaseTime);
        NIVORN_FIELD(State);
        NIVORN_FIELD(Type);
        NIVORN_FIELD(ProfileProviderKey);
        NIVORN_FIELD(RewardType);
        NIVORN_FIELD(RewardJson);
    }
};

// A player's running daily-gold offer.
struct OfferDailyGoldProfileRelation {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Offers.OfferDailyGoldProfileRelation";

    Guid Id;
    Guid ProfielId;
    Guid OfferId;
    DateTime ExpireDate;
    // A date of its own beside ExpireDate: one concerns the next payment, the other the end of the
    // offer.
    DateTime NextRewardDate;
    std::int32_t DailyGoldAmount = 0;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        NIVORN_FIELD(Id);
        NIVORN_FIELD(ProfielId);
        NIVORN_FIELD(OfferId);
        NIVORN_FIELD(ExpireDate);
        NIVORN_FIELD(NextRewardDate);
        NIVORN_FIELD(DailyGoldAmount);
    }
};

// One reward granted at sign-in: the payload's type name and its JSON text.
struct LoginRewardModel {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Offers.LoginRewardModel";

    // Used as the payload's type name, the part that RewardType plays in an offer, and not as a
    // lookup key.
    Text Key;
    Text Value;

    // A new payload record on every call.
    JsonResult<RecordValue> GetReward() const { return ReadPayload(Key, Value); }

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        NIVORN_FIELD(Key);
        NIVORN_FIELD(Value);
    }
};

// Has the same single field as GemRewardinfo below but another FullName, so the two are different
// payload types and their names can't be swapped.
struct GemOfferModel {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Offers.GemOfferModel";

    std::int32_t GemAmount = 0;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        NIVORN_FIELD(GemAmount);
    }
};

struct GoldOfferModel {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Offers.GoldOfferModel";

    std::int32_t GoldAmount = 0;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        NIVORN_FIELD(GoldAmount);
    }
};

// Names the chest by Id only, whereas ChestOfferRewardInfo below carries the content itself.
struct ChestOfferModel {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Offers.ChestOfferModel";

    std::int32_t GoldAmount = 0;
    std::int32_t GemAmount = 0;
    Guid ChestId;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        NIVORN_FIELD(GoldAmount);
        NIVORN_FIELD(GemAmount);
        NIVORN_FIELD(ChestId);
    }
};

struct CharacterOfferModel {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Offers.CharacterOfferModel";

    std::int32_t GoldAmount = 0;
    std::int32_t GemAmount = 0;
    Guid CharacterId;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        NIVORN_FIELD(GoldAmount);
        NIVORN_FIELD(GemAmount);
        NIVORN_FIELD(CharacterId);
    }
};

// Keeps the first amount apart from the daily one, so the two can differ.
struct DailyGoldOfferModel {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Offers.DailyGoldOfferModel";

    std::int32_t InitialGoldAmount = 0;
    std::int32_t DayCount = 0;
    std::int32_t DailyGoldAmount = 0;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        NIVORN_FIELD(InitialGoldAmount);
        NIVORN_FIELD(DayCount);
        NIVORN_FIELD(DailyGoldAmount);
    }
};

// Reward of a gem pack; also the whole reply of the store-rating reward and the reclaim routes.
struct GemRewardinfo {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Offers.GemRewardinfo";

    std::int32_t GemAmount = 0;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        NIVORN_FIELD(GemAmount);
    }
};

struct GoldRewardInfo {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Offers.GoldRewardInfo";

    std::int32_t GoldAmount = 0;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        NIVORN_FIELD(GoldAmount);
    }
};

// Mirrors CharacterOfferModel field for field, yet remains a separate type; a field added to one
// does not appear in the other.
struct CharacterOfferRewardInfo {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Offers.CharacterOfferRewardInfo";

    std::int32_t GoldAmount = 0;
    std::int32_t GemAmount = 0;
    Guid CharacterId;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        NIVORN_FIELD(GoldAmount);
        NIVORN_FIELD(GemAmount);
        NIVORN_FIELD(CharacterId);
    }
};

struct ChestOfferRewardInfo {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Offers.ChestOfferRewardInfo";

    std::int32_t GoldAmount = 0;
    std::int32_t GemAmount = 0;
    // Null by default, so check it before reading the content.
    std::shared_ptr<Chests::ChestContentInfo> ChestContent;
    // Simple is also the default, so by itself it does not show that a rarity was set.
    RarityLevel ChestRariry = RarityLevel::Simple;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        NIVORN_FIELD(GoldAmount);
        NIVORN_FIELD(GemAmount);
        NIVORN_FIELD(ChestContent);
        NIVORN_FIELD(ChestRariry);
    }
};

}  // namespace VantrelLab::Nivorn::Offers

namespace VantrelLab::Nivorn::ReclaimRewards {

// One reclaimable old purchase.
struct ReclaimItemModel {
    // The namespace differs from that of the offers above, and the record's full name follows it.
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.ReclaimRewards.ReclaimItemModel";

    Guid Id;
    Text ProviderKey;
    Guid OfferId;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        NIVORN_FIELD(Id);
        NIVORN_FIELD(ProviderKey);
        NIVORN_FIELD(OfferId);
    }
};

}  // namespace VantrelLab::Nivorn::ReclaimRewards
