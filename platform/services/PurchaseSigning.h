#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace Quornix::Services::PurchaseSigning {

// The store signs each purchase with a key both it and the backend hold (a setting, never built in), so
// the backend can tell a purchase the store charged from a made-up or altered one.

// HMAC-SHA256 of `text` under `key` as 64 lower-case hexadecimal digits; none when the key is empty or
// the crypto library fails.
std::optional<std::string> Sign(std::string_view key, std::string_view text);

// What a purchase token vouches for.
struct TokenClaims {
    std::string orderId;
    std::string productId;
};

// A purchase token: a random nonce, the order and product it was issued for, and their signature.
// None when the key is empty.
std::optional<std::string> MakeToken(std::string_view key, std::string_view nonce, const TokenClaims& claims);

// The claims of a token whose signature holds under `key`; none for a malformed, unsigned or forged one.
std::optional<TokenClaims> VerifyToken(std::string_view key, std::string_view token);

}  // namespace Quornix::Services::PurchaseSigning
