#pragma once
#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace VantrelLab::Nivorn {

// A 128-bit identity, kept as its 16 bytes in text order. The default is the empty GUID (all zeros).
class Guid {
public:
    constexpr Guid() = default;
    constexpr explicit Guid(const std::array<std::uint8_t, 16>& bytes) : bytes(bytes) {}

    // The 8-4-4-4-12 hexadecimal form, either letter case; anything else gives none.
    static std::optional<Guid> Parse(std::string_view text);
    // A random (version 4) GUID.
    static Guid New();

    // The 8-4-4-4-12 form in lower case.
    std::string ToString() const;
    constexpr bool IsEmpty() const { return *this == Guid{}; }
    constexpr const std::array<std::uint8_t, 16>& Bytes() const { return bytes; }
    std::size_t Hash() const;

    constexpr auto operator<=>(const Guid&) const = default;

private:
    std::array<std::uint8_t, 16> bytes{};
};

struct GuidHash {
    std::size_t operator()(const Guid& guid) const { return guid.Hash(); }
};

}  // namespace VantrelLab::Nivorn
