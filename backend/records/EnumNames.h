#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "backend/records/IgnoreCase.h"

namespace VantrelLab::Nivorn {

struct EnumEntry {
    std::string_view name;
    std::int32_t value;
};

// The names of one enumeration with its full name. Each enumeration offers
// `constexpr auto DescribeEnum(E)`, found by argument-dependent lookup.
template <std::size_t N>
struct EnumTable {
    std::string_view fullName;
    std::array<EnumEntry, N> entries;
};

template <std::size_t N>
constexpr EnumTable<N> MakeEnumTable(std::string_view fullName, const EnumEntry (&entries)[N]) {
    EnumTable<N> table{fullName, {}};
    for (std::size_t i = 0; i < N; ++i) table.entries[i] = entries[i];
    return table;
}

template <class E>
concept DescribedEnum = std::is_enum_v<E> && requires(E e) {
    DescribeEnum(e).entries;
};

template <DescribedEnum E>
constexpr std::string_view EnumFullName() {
    return DescribeEnum(E{}).fullName;
}

// The value's name; a number that no name carries gives its decimal form.
template <DescribedEnum E>
std::string EnumName(E value) {
    const auto number = static_cast<std::int32_t>(value);
    for (const EnumEntry& entry : DescribeEnum(E{}).entries) {
        if (entry.value == number) return std::string(entry.name);
    }
    return std::to_string(number);
}

// The value of a name: an exact match first, then one that ignores letter case.
template <DescribedEnum E>
constexpr std::optional<E> EnumFromName(std::string_view name) {
    constexpr auto table = DescribeEnum(E{});
    for (const EnumEntry& entry : table.entries) {
        if (entry.name == name) return static_cast<E>(entry.value);
    }
    for (const EnumEntry& entry : table.entries) {
        if (EqualsIgnoreCase(entry.name, name)) return static_cast<E>(entry.value);
    }
    return std::nullopt;
}

}  // namespace VantrelLab::Nivorn
