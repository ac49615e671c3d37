/*
 * Builds and checks purchase tokens of three parts joined by dots: nonce, hex of the claims, and
 * signature. MakeToken signs the first two parts with Sign, and VerifyToken recomputes that
 * signature over the same text before it decodes the claims. Both ends must therefore use the same
 * key and the same body layout.
 */
#include "platform/services/PurchaseSigning.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <array>

namespace Quornix::Services::PurchaseSigning {

namespace {
constexpr char kDigits[] = "0123456789abcdef";

std::string ToHex(std::string_view bytes) {
    std::string hex;
    hex.reserve(2 * bytes.size());
    for (unsigned char c : bytes) {
        hex.push_back(kDigits[c >> 4]);
        hex.push_back(kDigits[c & 0xf]);
    }
    return hex;
}

// Upper-case digits give -1, so FromHex accepts only the spelling that ToHex writes.
int Nibble(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::optional<std::string> FromHex(std::string_view hex) {
    if (hex.size() % 2 != 0) return std::nullopt;
    std::string bytes;
    bytes.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = Nibble(hex[i]), low = Nibble(hex[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes.push_back(static_cast<char>(high * 16 + low));
    }
    return bytes;
}

// The signed part of a token: nonce "." hex(order "\n" product).
std::string Body(std::string_view nonce, const TokenClaims& claims) {
    // Order "A1" and product "p" with nonce "n" give "n.41310a70", where 0a is the line feed. The
    // order id must hold no line feed and the nonce no dot, since VerifyToken splits at the first
    // of each.
    return std::string(nonce) + "." + ToHex(claims.orderId + "\n" + claims.productId);
}
}  // namespace

std::optional<std::string> Sign(std::string_view key, std::string_view text) {
    if (key.empty()) return std::nullopt;
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
              reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest.data(), &length) ||
        length != 32)
        return std::nullopt;
    return ToHex(std::string_view(reinterpret_cast<const char*>(digest.data()), length));
}

std::optional<std::string> MakeToken(std::string_view key, std::string_view nonce, const TokenClaims& claims) {
    const std::string body = Body(nonce, claims);
    auto signature = Sign(key, body);
    if (!signature) return std::nullopt;
    return body + "." + *signature;
}

std::optional<TokenClaims> VerifyToken(std::string_view key, std::string_view token) {
    const auto first = token.find('.');
    const auto last = token.rfind('.');
    // With fewer than two dots a part is missing.
    if (first == std::string_view::npos || first == last) return std::nullopt;
    const std::string_view body = token.substr(0, last);
    const std::string_view signature = token.substr(last + 1);
    const auto expected = Sign(key, body);
    // The length test must come first, as CRYPTO_memcmp reads expected->size() bytes from both
    // sides. Its running time does not depend on where they differ.
    if (!expected || signature.size() != expected->size() ||
        CRYPTO_memcmp(signature.data(), expected->data(), expected->size()) != 0)
        return std::nullopt;
    const auto claims = FromHex(body.substr(first + 1));
    if (!claims) return std::nullopt;
    const auto split = claims->find('\n');
    if (split == std::string::npos) return std::nullopt;
    TokenClaims out{claims->substr(0, split), claims->substr(split + 1)};
    // Even a correctly signed token is refused when either id is empty.
    if (out.orderId.empty() || out.productId.empty()) return std::nullopt;
    return out;
}

}  // namespace Quornix::Services::PurchaseSigning
