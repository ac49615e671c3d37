#pragma once
#include <climits>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "backend/client/ErrorInfo.h"

namespace VantrelLab::Nivorn::Client::Json {

using Value = nlohmann::ordered_json;

// How one type travels as a body. The primary form leaves it to the type's JSON conversions; bare values,
// arrays and the reply records have their own.
template <class T, class = void>
struct Codec {
    static Value Write(const T& value) { return Value(value); }
    static T Read(const Value& json) { return json.template get<T>(); }
};

template <class T>
struct Codec<std::vector<T>> {
    static Value Write(const std::vector<T>& values) {
        Value array = Value::array();
        for (const auto& value : values) array.push_back(Codec<T>::Write(value));
        return array;
    }
    static std::vector<T> Read(const Value& json) {
        if (!json.is_array())
            throw std::invalid_argument("Expected a JSON array, found " + std::string(json.type_name()));
        std::vector<T> values;
        values.reserve(json.size());
        for (const auto& item : json) values.push_back(Codec<T>::Read(item));
        return values;
    }
};

// A 32-bit whole number: anything else, out of range or null, fails the body.
template <>
struct Codec<std::int32_t> {
    static Value Write(std::int32_t value) { return Value(value); }
    static std::int32_t Read(const Value& json) {
        if (json.is_number_integer()) {
            if (json.is_number_unsigned()) {
                const auto value = json.get<std::uint64_t>();
                if (value <= static_cast<std::uint64_t>(INT32_MAX)) return static_cast<std::int32_t>(value);
            } else {
                const auto value = json.get<std::int64_t>();
                if (value >= INT32_MIN && value <= INT32_MAX) return static_cast<std::int32_t>(value);
            }
            throw std::out_of_range("Value " + json.dump() +
                                    " is either too large or too small for an Int32");
        }
        throw std::invalid_argument("Expected an integer, found " + std::string(json.type_name()));
    }
};

template <>
struct Codec<bool> {
    static Value Write(bool value) { return Value(value); }
    static bool Read(const Value& json) {
        if (!json.is_boolean())
            throw std::invalid_argument("Expected a boolean, found " + std::string(json.type_name()));
        return json.get<bool>();
    }
};

template <>
struct Codec<std::string> {
    static Value Write(const std::string& value) { return Value(value); }
    static std::string Read(const Value& json) {
        if (!json.is_string())
            throw std::invalid_argument("Expected a string, found " + std::string(json.type_name()));
        return json.get<std::string>();
    }
};

// Enumerations travel as their numbers.
template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static Value Write(E value) { return Value(static_cast<std::int32_t>(value)); }
    static E Read(const Value& json) { return static_cast<E>(Codec<std::int32_t>::Read(json)); }
};

// A member by name: the exact spelling first, then ignoring letter case.
inline const Value* FindMember(const Value& object, std::string_view name) {
    if (!object.is_object()) return nullptr;
    if (auto it = object.find(name); it != object.end()) return &*it;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string& key = it.key();
        if (key.size() != name.size()) continue;
        bool same = true;
        for (std::size_t i = 0; same && i < key.size(); ++i) {
            auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
            same = lower(key[i]) == lower(name[i]);
        }
        if (same) return &it.value();
    }
    return nullptr;
}

// The full name of a reply type, as the parse-error line names it.
template <class T>
struct TypeName {
    static std::string Get() {
        if constexpr (std::is_same_v<T, std::string>) {
            return "System.String";
        } else if constexpr (std::is_same_v<T, bool>) {
            return "System.Boolean";
        } else if constexpr (std::is_same_v<T, std::int32_t>) {
            return "System.Int32";
        } else if constexpr (requires { T::FullName; }) {
            return std::string(T::FullName);
        } else {
            return typeid(T).name();
        }
    }
};

template <class T>
struct TypeName<std::vector<T>> {
    static std::string Get() { return TypeName<T>::Get() + "[]"; }
};

template <class T>
std::string FullName() {
    return TypeName<T>::Get();
}

// The body text of a value: compact, letters outside ASCII as UTF-8, never escaped.
template <class T>
std::string WriteBody(const T& value) {
    return Codec<T>::Write(value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

template <class T>
struct ReadResult {
    std::optional<T> value;
    std::optional<ErrorInfo> error;
};

// None for an empty body or the literal null; an error for text that does not decode into T.
template <class T>
ReadResult<T> ReadBody(std::string_view text) {
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return {};
    try {
        const Value json = Value::parse(text);
        if (json.is_null()) return {};
        return {Codec<T>::Read(json), std::nullopt};
    } catch (const nlohmann::json::parse_error& error) {
        return {std::nullopt, ErrorInfo{"JsonSyntaxError", error.what()}};
    } catch (const std::exception& error) {
        return {std::nullopt, ErrorInfo{"JsonRecordError", error.what()}};
    }
}

}  // namespace VantrelLab::Nivorn::Client::Json
