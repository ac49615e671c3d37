#include "backend/records/Guid.h"

#include <bit>
#include <cstring>
#include <random>

namespace VantrelLab::Nivorn {

namespace {

// Eight hexadecimal digits (each byte an ASCII character, the first in the lowest byte) as four bytes in
// the same order, eight characters at a time: catalogues carry GUIDs by the ten thousand. False when any
// byte is no hexadecimal digit.
bool HexWord(std::uint64_t chars, std::uint32_t& out) {
    constexpr std::uint64_t Ones = 0x0101010101010101ull;
    constexpr std::uint64_t High = 0x8080808080808080ull;
    // Per byte, bit 7 set when the byte lies in [low, high]; sound for bytes below 0x80, where no sum
    // carries into the next byte.
    const auto inRange = [](std::uint64_t x, std::uint64_t low, std::uint64_t high) {
        const std::uint64_t aboveHigh = x + Ones * (0x7F - high);
        const std::uint64_t notBelowLow = x + Ones * (0x80 - low);
        return notBelowLow & ~aboveHigh & High;
    };
    const std::uint64_t digit = inRange(chars, '0', '9');
    const std::uint64_t letter = inRange(chars | (Ones * 0x20), 'a', 'f');
    if ((chars & High) != 0 || (digit | letter) != High) return false;
    // A letter's low four bits are its value less nine.
    const std::uint64_t nibbles = (chars & (Ones * 0x0F)) + (letter >> 7) * 9;
    // Two digits per byte, the first one high, then the four bytes packed together.
    std::uint64_t bytes = ((nibbles & 0x000F000F000F000Full) << 4) | ((nibbles >> 8) & 0x000F000F000F000Full);
    bytes = (bytes | (bytes >> 8)) & 0x0000FFFF0000FFFFull;
    bytes = (bytes | (bytes >> 16)) & 0xFFFFFFFFull;
    out = static_cast<std::uint32_t>(bytes);
    return true;
}

}  // namespace

std::optional<Guid> Guid::Parse(std::string_view text) {
    if (text.size() != 36 || text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-')
        return std::nullopt;
    // The 32 digits without the dashes, read as four little-endian words of eight characters.
    char digits[32];
    std::memcpy(digits, text.data(), 8);
    std::memcpy(digits + 8, text.data() + 9, 4);
    std::memcpy(digits + 12, text.data() + 14, 4);
    std::memcpy(digits + 16, text.data() + 19, 4);
    std::memcpy(digits + 20, text.data() + 24, 12);
    std::array<std::uint8_t, 16> bytes{};
    for (std::size_t word = 0; word < 4; ++word) {
        std::uint64_t chars = 0;
        std::memcpy(&chars, digits + 8 * word, 8);
        if constexpr (std::endian::native == std::endian::big) chars = __builtin_bswap64(chars);
        std::uint32_t value = 0;
        if (!HexWord(chars, value)) return std::nullopt;
        for (std::size_t k = 0; k < 4; ++k) bytes[4 * word + k] = static_cast<std::uint8_t>(value >> (8 * k));
    }
    return Guid(bytes);
}

Guid Guid::New() {
    std::random_device device;
    std::array<std::uint8_t, 16> bytes{};
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        const std::uint32_t word = device();
        for (std::size_t k = 0; k < 4; ++k) bytes[i + k] = static_cast<std::uint8_t>(word >> (8 * k));
    }
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
    return Guid(bytes);
}

std::string Guid::ToString() const {
    constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) text.push_back('-');
        text.push_back(digits[bytes[i] >> 4]);
        text.push_back(digits[bytes[i] & 0x0F]);
    }
    return text;
}

std::size_t Guid::Hash() const {
    std::uint64_t hash = 1469598103934665603ull;
    for (const std::uint8_t byte : bytes) hash = (hash ^ byte) * 1099511628211ull;
    return static_cast<std::size_t>(hash);
}

}  // namespace VantrelLab::Nivorn
