#pragma once
#include <cstdint>
#include <string_view>
#include <utility>

#include "backend/records/Json.h"

namespace VantrelLab::Nivorn::Billing {

enum class BillingPurchaseState : std::int32_t { Purchased = 0, Canceled = 1 };
constexpr auto DescribeEnum(BillingPurchaseState) {
    return MakeEnumTable("VantrelLab.Nivorn.Billing.BillingPurchaseState",
                         {{"Purchased", 0}, {"Canceled", 1}});
}

enum class BillingPurchaseType : std::int32_t { Standard = 0, Testing = 1, Promo = 2 };
constexpr auto DescribeEnum(BillingPurchaseType) {
    return MakeEnumTable("VantrelLab.Nivorn.Billing.BillingPurchaseType",
                         {{"Standard", 0}, {"Testing", 1}, {"Promo", 2}});
}

// Body of the offer purchase routes. The token is a secret of the purchase: never log it in clear.
struct BuyProductRequest {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Billing.BuyProductRequest";

    Text Token;
    Text ProductId;

    BuyProductRequest(Text token, Text productId)
        : Token(std::move(token)), ProductId(std::move(productId)) {}

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        NIVORN_FIELD(Token);
        NIVORN_FIELD(ProductId);
    }

private:
    friend struct JsonDetail::RecordFactory;
    BuyProductRequest() = default;
};

// The backend's own store settings. ServiceJson holds the store service's credentials; the client never
// fills or logs it.
struct GoogleBillingSettings {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Billing.GoogleBillingSettings";

    Text Package;
    Text ApplicationName;
    Text ServiceJson;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        NIVORN_FIELD(Package);
        NIVORN_FIELD(ApplicationName);
        NIVORN_FIELD(ServiceJson);
    }
};

}  // namespace VantrelLab::Nivorn::Billing
