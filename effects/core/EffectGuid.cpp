/*
 * Packs two 64-bit halves into 16 bytes, in the order that both the dashed text and the hash then
 * follow.
 */
#include "effects/core/EffectGuid.h"

#include <cstdio>

namespace Quornix::Effects::Core {

EffectGuid EffectGuid::FromHalves(std::uint64_t high, std::uint64_t low) {
    std::array<std::uint8_t, 16> b{};
    for (int i = 0; i < 8; ++i) {
        // The shift yields the lowest byte first, so bytes are stored from the end of each half:
        // high 0x0102030405060708 gives b[0] = 1 and b[7] = 8.
        b[7 - i] = static_cast<std::uint8_t>(high >> (8 * i));
        b[15 - i] = static_cast<std::uint8_t>(low >> (8 * i));
    }
    return EffectGuid(b);
}

std::string EffectGuid::ToString() const {
    std::string out;
    out.reserve(36);
    // Two hex digits plus the terminating null.
    char hex[3];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
        std::snprintf(hex, sizeof hex, "%02x", bytes[i]);
        out.append(hex);
    }
    return out;
}

std::size_t EffectGuid::Hash() const {
    // FNV-1a over the bytes: stable across runs, good enough for hash tables keyed by effect kind.
    std::uint64_t h = 1469598103934665603ull;
    for (std::uint8_t b : bytes) {
        h ^= b;
        h *= 1099511628211ull;
    }
    return static_cast<std::size_t>(h);
}

}  // namespace Quornix::Effects::Core
