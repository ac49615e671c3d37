#pragma once
#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <string>

namespace Quornix::Effects::Core {

// The identity of an effect kind: the 16 bytes of the backend record's GUID, in text order.
// Kept here so the library does not depend on the backend's record types.
class EffectGuid {
public:
    constexpr EffectGuid() = default;
    constexpr explicit EffectGuid(const std::array<std::uint8_t, 16>& bytes) : bytes(bytes) {}
    // The high and low halves, most significant byte first.
    static EffectGuid FromHalves(std::uint64_t high, std::uint64_t low);

    constexpr const std::array<std::uint8_t, 16>& Bytes() const { return bytes; }
    // The 8-4-4-4-12 form in lower case.
    std::string ToString() const;
    std::size_t Hash() const;

    constexpr auto operator<=>(const EffectGuid&) const = default;

private:
    std::array<std::uint8_t, 16> bytes{};
};

}  // namespace Quornix::Effects::Core
