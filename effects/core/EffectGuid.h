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
    // The halves as remote calls carry them.
    static EffectGuid FromWire(std::int64_t high, std::int64_t low) {
        return FromHalves(static_cast<std::uint64_t>(high), static_cast<std::uint64_t>(low));
    }
    std::int64_t High() const { return Half(0); }
    std::int64_t Low() const { return Half(8); }

    constexpr const std::array<std::uint8_t, 16>& Bytes() const { return bytes; }
    // The 8-4-4-4-12 form in lower case.
    std::string ToString() const;
    std::size_t Hash() const;

    constexpr auto operator<=>(const EffectGuid&) const = default;

private:
    std::int64_t Half(std::size_t from) const {
        std::uint64_t v = 0;
        for (std::size_t i = from; i < from + 8; ++i) v = (v << 8) | bytes[i];
        return static_cast<std::int64_t>(v);
    }
    std::array<std::uint8_t, 16> bytes{};
};

}  // namespace Quornix::Effects::Core
