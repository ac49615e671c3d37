#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include "backend/records/Json.h"

namespace VantrelLab::Nivorn::Client {

// The reply of operations whose reply carries nothing; an empty or null body becomes a new one.
struct EmptyResponseData {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Client.EmptyResponseData";
    bool operator==(const EmptyResponseData&) const = default;

    template <class Self, class V>
    static void Fields(Self&, V&) {}
};

struct StatusResponseData {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Client.StatusResponseData";

    template <class Self, class V>
    static void Fields(Self&, V&) {}
};

template <class TItem>
struct CollectionResponseData : StatusResponseData {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Client.CollectionResponseData`1";
    std::optional<std::vector<TItem>> Items;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        StatusResponseData::Fields(self, v);
        NIVORN_FIELD(Items);
    }
};

// A bare value wrapped in an object: {"Value": ...}.
template <class TValue>
struct StructResponseData {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Client.StructResponseData`1";
    TValue Value{};

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        NIVORN_FIELD(Value);
    }

    // Reads {"Value": ...} by the record rules.
    static JsonResult<StructResponseData> Deserialize(std::string_view source) {
        return ReadJson<StructResponseData>(source);
    }
};

}  // namespace VantrelLab::Nivorn::Client
