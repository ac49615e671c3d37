#pragma once
#include <string>
#include <string_view>

namespace VantrelLab::Nivorn::Client {

// Keeps secrets out of the log while keeping the shape of each line: cookie values, login identifiers
// and purchase tokens are written as "***".
struct LogMask {
    static constexpr std::string_view kMask = "***";

    // "a=1; path=/, b=2" -> "a=***; path=/, b=***": attribute names and values stay readable.
    static std::string Cookie(std::string_view cookie);
    // Masks the string values of secret members (Token, OrderId, Login) anywhere in JSON text.
    static std::string Json(std::string_view json);
    // A request body: the whole bare login of the sign-in routes, else the secret members.
    static std::string Body(std::string_view route, std::string_view json);
};

}  // namespace VantrelLab::Nivorn::Client
