/*
 * Hashes a text with a single OpenSSL call and spells the digest out two digits per byte.
 */
#include "app/localbackend/Sha256.h"

#include <openssl/evp.h>

#include <array>

namespace Quornix::LocalBackend {

std::optional<std::string> Sha256Hex(std::string_view text) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1 ||
        length != 32)
        return std::nullopt;
    constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(2 * length);
    for (unsigned int i = 0; i < length; ++i) {
        // The high four bits go first, so the byte 0xa7 is written as "a7" and not "7a".
        hex.push_back(digits[digest[i] >> 4]);
        hex.push_back(digits[digest[i] & 0xf]);
    }
    return hex;
}

}  // namespace Quornix::LocalBackend
