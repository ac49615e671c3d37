#pragma once
#include <string>
#include <string_view>

namespace VantrelLab::Nivorn::Client {

// Keeps secrets out of the log while keeping the shape of each line: cookie values, logins, tokens,
// keys, receipts and signatures are written as "***".
struct LogMask {
    static constexpr std::string_view kMask = "***";

    // "a=1; path=/, b=2" -> "a=***; path=/, b=***": attribute names and values stay readable.
    static std::string Cookie(std::string_view cookie);
    // Masks the values of secret members anywhere in JSON text, at any depth. The text is scanned once
    // without being parsed, so hostile nesting or text that is not JSON costs only its length.
    static std::string Json(std::string_view json);
    // A request body: the whole bare login of the sign-in routes, else the secret members.
    static std::string Body(std::string_view route, std::string_view json);
    // An address without its user name and password.
    static std::string Address(std::string_view url);
    // A member whose value is a secret: its name holds "token", "receipt", "signature", "login", "key",
    // "password", "secret" or the like, in any letter case.
    static bool IsSecretMember(std::string_view name);
};

}  // namespace VantrelLab::Nivorn::Client
