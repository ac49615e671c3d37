#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace Quornix::LocalBackend {

// SHA-256 of a text as 64 lower-case hexadecimal digits; the profile store keeps logins only in this form.
// Nothing when the crypto library fails, so a failure never stands in for a digest.
std::optional<std::string> Sha256Hex(std::string_view text);

}  // namespace Quornix::LocalBackend
