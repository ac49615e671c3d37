#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/client/JsonBody.h"

namespace VantrelLab::Nivorn::Client {

// The reply of operations whose reply carries nothing; an empty or null body becomes a new one.
struct EmptyResponseData {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Client.EmptyResponseData";
    bool operator==(const EmptyResponseData&) const = default;
};

struct StatusResponseData {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Client.StatusResponseData";
};

template <class TItem>
struct CollectionResponseData : StatusResponseData {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Client.CollectionResponseData";
    std::optional<std::vector<TItem>> Items;
};

// A bare value wrapped in an object: {"Value": ...}.
template <class TValue>
struct StructResponseData {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Client.StructResponseData";
    TValue Value{};

    // Reads {"Value": ...} by the record rules; throws on text that does not decode.
    static StructResponseData Deserialize(std::string_view source);
};

template <class TValue>
StructResponseData<TValue> StructResponseData<TValue>::Deserialize(std::string_view source) {
    return Json::Codec<StructResponseData<TValue>>::Read(Json::Value::parse(source));
}

namespace Json {

template <>
struct Codec<EmptyResponseData> {
    static Value Write(const EmptyResponseData&) { return Value::object(); }
    static EmptyResponseData Read(const Value& json) {
        if (!json.is_object())
            throw std::invalid_argument("Expected a JSON object, found " + std::string(json.type_name()));
        return {};
    }
};

template <class TValue>
struct Codec<StructResponseData<TValue>> {
    static Value Write(const StructResponseData<TValue>& record) {
        return Value{{"Value", Codec<TValue>::Write(record.Value)}};
    }
    static StructResponseData<TValue> Read(const Value& json) {
        if (!json.is_object())
            throw std::invalid_argument("Expected a JSON object, found " + std::string(json.type_name()));
        StructResponseData<TValue> record;
        if (const Value* member = FindMember(json, "Value")) record.Value = Codec<TValue>::Read(*member);
        return record;
    }
};

template <class TValue>
struct TypeName<StructResponseData<TValue>> {
    static std::string Get() {
        return std::string(StructResponseData<TValue>::FullName) + "<" + TypeName<TValue>::Get() + ">";
    }
};

template <class TItem>
struct Codec<CollectionResponseData<TItem>> {
    static Value Write(const CollectionResponseData<TItem>& record) {
        return Value{{"Items", record.Items ? Codec<std::vector<TItem>>::Write(*record.Items) : Value()}};
    }
};

}  // namespace Json

}  // namespace VantrelLab::Nivorn::Client
