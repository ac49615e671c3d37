#include "backend/client/LogMask.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>

namespace VantrelLab::Nivorn::Client {

namespace {

constexpr std::array<std::string_view, 8> kCookieAttributes = {"expires", "path",     "domain",   "max-age",
                                                               "secure",  "httponly", "samesite", "version"};
constexpr std::array<std::string_view, 3> kSecretMembers = {"token", "orderid", "login"};
constexpr std::array<std::string_view, 3> kSignInActions = {"/CheckAccount", "/Register", "/Login"};

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return out;
}

bool IsSecretMember(std::string_view name) {
    const std::string lower = Lower(name);
    return std::find(kSecretMembers.begin(), kSecretMembers.end(), lower) != kSecretMembers.end();
}

// Cheap test so that large replies without secrets are not parsed twice.
bool MayHoldSecret(std::string_view json) {
    const std::string lower = Lower(json);
    return std::any_of(kSecretMembers.begin(), kSecretMembers.end(), [&](std::string_view member) {
        return lower.find("\"" + std::string(member) + "\"") != std::string::npos;
    });
}

bool MaskMembers(nlohmann::ordered_json& node) {
    bool changed = false;
    if (node.is_object()) {
        for (auto& [key, value] : node.items()) {
            if (IsSecretMember(key) && value.is_string()) {
                value = std::string(LogMask::kMask);
                changed = true;
            } else {
                changed |= MaskMembers(value);
            }
        }
    } else if (node.is_array()) {
        for (auto& item : node) changed |= MaskMembers(item);
    }
    return changed;
}

}  // namespace

std::string LogMask::Cookie(std::string_view cookie) {
    std::string out;
    std::size_t start = 0;
    while (start <= cookie.size()) {
        const auto end = cookie.find_first_of(";,", start);
        const std::string_view token =
            cookie.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        const auto equals = token.find('=');
        if (equals != std::string_view::npos) {
            const std::string_view name = token.substr(0, equals);
            const auto first = name.find_first_not_of(' ');
            const std::string key = Lower(first == std::string_view::npos ? "" : name.substr(first));
            const bool attribute =
                std::find(kCookieAttributes.begin(), kCookieAttributes.end(), key) != kCookieAttributes.end();
            out += attribute ? token : std::string(name) + "=" + std::string(kMask);
        } else {
            out += token;
        }
        if (end == std::string_view::npos) break;
        out += cookie[end];
        start = end + 1;
    }
    return out;
}

std::string LogMask::Json(std::string_view json) {
    if (!MayHoldSecret(json)) return std::string(json);
    auto parsed = nlohmann::ordered_json::parse(json, nullptr, false);
    if (parsed.is_discarded() || !MaskMembers(parsed)) return std::string(json);
    return parsed.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string LogMask::Body(std::string_view route, std::string_view json) {
    const bool signIn = std::any_of(kSignInActions.begin(), kSignInActions.end(),
                                    [&](std::string_view action) { return route.ends_with(action); });
    if (signIn && json.starts_with('"')) return "\"" + std::string(kMask) + "\"";
    return Json(json);
}

}  // namespace VantrelLab::Nivorn::Client
