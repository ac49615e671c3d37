#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "backend/client/LogOutput.h"

namespace VantrelLab::Nivorn::Client {

// Every line the backend client writes. Each line is built whole and written in one piece; the
// parse-error line has no line end, so the next message continues it. Secrets are masked.
class AvailableLogs {
public:
    static constexpr std::string_view _infoPrefix = "[DAL]";
    static constexpr std::string_view _errorPrefix = "[DAL ERROR]";

    static void LogCallServer(LogOutput& out, std::string_view serverEntity, std::string_view request);
    static void LogSetCookie(LogOutput& out, std::string_view url, std::string_view cookie);
    static void LogSaveCookie(LogOutput& out, std::string_view url, const std::optional<std::string>& cookie);
    static void LogResetCookie(LogOutput& out, std::string_view url);
    // A set-cookie header of the session that the request's cookie store would not take.
    static void LogDroppedCookie(LogOutput& out, std::string_view url, std::string_view cookie,
                                 std::string_view reason);
    static void LogStatus(LogOutput& out, std::string_view code,
                          const std::optional<std::string>& description);
    static void LogContent(LogOutput& out, std::string_view json);
    static void LogEmptyContent(LogOutput& out);
    static void LogResultError(LogOutput& out, std::string_view message);
    static void LogParceError(LogOutput& out, std::string_view expectation, std::string_view reality,
                              std::string_view message);
    static void LogUnauthorizedRequest(LogOutput& out);
};

}  // namespace VantrelLab::Nivorn::Client
