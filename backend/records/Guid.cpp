#include "backend/records/Guid.h"

#include <bit>
#include <cstring>
#include <random>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace VantrelLab::Nivorn {

namespace {

#if defined(__SSE2__)

// Sixteen hexadecimal digits as eight values, one a 16-bit lane, the first digit high. False when any
// byte is no hexadecimal digit.
bool HexPairs(__m128i chars, __m128i& pairs) {
    const auto inRange = [](__m128i x, char low, char high) {
        // Signed compares: bytes above ASCII are negative and fall outside every range.
        return _mm_and_si128(_mm_cmpgt_epi8(x, _mm_set1_epi8(static_cast<char>(low - 1))),
                             _mm_cmplt_epi8(x, _mm_set1_epi8(static_cast<char>(high + 1))));
    };
    const __m128i digit = inRange(chars, '0', '9');
    const __m128i letter = inRange(_mm_or_si128(chars, _mm_set1_epi8(0x20)), 'a', 'f');
    if (_mm_movemask_epi8(_mm_or_si128(digit, letter)) != 0xFFFF) return false;
    // A letter's low four bits are its value less nine.
    const __m128i nibbles =
        _mm_add_epi8(_mm_and_si128(chars, _mm_set1_epi8(0x0F)), _mm_and_si128(letter, _mm_set1_epi8(9)));
    // In each 16-bit lane the first digit is the low byte: it goes high, the second one low.
    const __m128i high = _mm_and_si128(_mm_slli_epi16(nibbles, 4), _mm_set1_epi16(0x00F0));
    pairs = _mm_or_si128(high, _mm_srli_epi16(nibbles, 8));
    return true;
}

// The 32 digits of an 8-4-4-4-12 text, without the dashes, as two vectors: each group is taken from a
// load shifted past the dashes before it. The bytes are stored at once: the caller reads them whole.
bool GuidBytes(const char* text, std::array<std::uint8_t, 16>& bytes) {
    const auto load = [text](std::size_t at) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at));
    };
    // Whole 32-bit lanes kept: (k3, k2, k1, k0), lane 0 the first four bytes.
    const auto keep = [](__m128i from, int k3, int k2, int k1, int k0) {
        return _mm_and_si128(from, _mm_set_epi32(-k3, -k2, -k1, -k0));
    };
    // [0, 8) from text[0, 8), [8, 12) from text[9, 13), [12, 16) from text[14, 18)
    const __m128i low = _mm_or_si128(_mm_or_si128(keep(load(0), 0, 0, 1, 1), keep(load(1), 0, 1, 0, 0)),
                                     keep(load(2), 1, 0, 0, 0));
    // [0, 4) from text[19, 23), [4, 16) from text[24, 36)
    const __m128i high = _mm_or_si128(keep(load(19), 0, 0, 0, 1), keep(load(20), 1, 1, 1, 0));
    __m128i first, second;
    if (!HexPairs(low, first) || !HexPairs(high, second)) return false;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes.data()), _mm_packus_epi16(first, second));
    return true;
}

#else

// Eight hexadecimal digits (each byte an ASCII character, the first in the lowest byte) as four bytes in
// the same order, eight characters at a time. False when any byte is no hexadecimal digit.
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

bool GuidBytes(const char* text, std::array<std::uint8_t, 16>& bytes) {
    // The 32 digits without the dashes, read as four little-endian words of eight characters.
    char digits[32];
    std::memcpy(digits, text, 8);
    std::memcpy(digits + 8, text + 9, 4);
    std::memcpy(digits + 12, text + 14, 4);
    std::memcpy(digits + 16, text + 19, 4);
    std::memcpy(digits + 20, text + 24, 12);
    for (std::size_t word = 0; word < 4; ++word) {
        std::uint64_t chars = 0;
        std::memcpy(&chars, digits + 8 * word, 8);
        if constexpr (std::endian::native == std::endian::big) chars = __builtin_bswap64(chars);
        std::uint32_t value = 0;
        if (!HexWord(chars, value)) return false;
        for (std::size_t k = 0; k < 4; ++k) bytes[4 * word + k] = static_cast<std::uint8_t>(value >> (8 * k));
    }
    return true;
}

#endif

}  // namespace

// Catalogues carry GUIDs by the ten thousand: the digits are checked and read many at a time.
std::optional<Guid> Guid::Parse(std::string_view text) {
    if (text.size() != 36 || text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-')
        return std::nullopt;
    std::array<std::uint8_t, 16> bytes;
    if (!GuidBytes(text.data(), bytes)) return std::nullopt;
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
