/*
 * Rewrites cookies, JSON text, request bodies and addresses so that they can be logged without
 * their secret values. Body picks between masking a whole bare login and handing the text to Json,
 * which copies it in one pass and asks IsSecretMember about every string followed by a colon. The
 * helpers work on offsets into the caller's text and return the text's size when a string or
 * bracket is never closed, so broken input still ends the scan. Nothing is kept between calls.
 */
#include "backend/client/LogMask.h"

#include <algorithm>
#include <array>

#include "backend/client/transport/RequestCookies.h"

namespace VantrelLab::Nivorn::Client {

namespace {

// Compared with names that went through Lower, so entries here and in kSecretWords must be lower
// case to match.
constexpr std::array<std::string_view, 8> kCookieAttributes = {"expires", "path",     "domain",   "max-age",
                                                               "secure",  "httponly", "samesite", "version"};
// ServiceJson holds the store service's credentials.
constexpr std::array<std::string_view, 13> kSecretWords = {
    "token",  "receipt", "signature", "login",   "key",        "password",   "passwd",
    "secret", "orderid", "cookie",    "session", "credential", "servicejson"};
// Interface-text keys name texts, not secrets.
constexpr std::string_view kTextKey = "localizationkey";
constexpr std::array<std::string_view, 3> kSignInActions = {"/CheckAccount", "/Register", "/Login"};
constexpr std::string_view kJsonBlank = " \t\r\n";

// Changes ASCII letters only, so the result does not depend on the locale and UTF-8 bytes pass
// through.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return out;
}

// One past the closing quote of the string that opens at `start`, or the end of an unclosed one.
std::size_t StringEnd(std::string_view json, std::size_t start) {
    for (std::size_t i = start + 1; i < json.size(); ++i) {
        // Skips the escaped character, so the \" in "a\"b" does not close the string. A backslash
        // at the very end moves i past the size, which just ends the loop.
        if (json[i] == '\\')
            ++i;
        else if (json[i] == '"')
            return i + 1;
    }
    return json.size();
}

std::size_t SkipBlanks(std::string_view json, std::size_t at) {
    const auto next = json.find_first_not_of(kJsonBlank, at);
    return next == std::string_view::npos ? json.size() : next;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The text of a quoted member name, so that "\u0054oken" is still a token. Letters outside ASCII cannot
// spell a secret word and become "?".
std::string MemberName(std::string_view quoted) {
    std::string name;
    // An unclosed string has no closing quote to drop.
    const std::size_t end = quoted.size() > 1 && quoted.back() == '"' ? quoted.size() - 1 : quoted.size();
    for (std::size_t i = 1; i < end; ++i) {
        if (quoted[i] != '\\' || i + 1 >= end) {
            name += quoted[i];
            continue;
        }
        const char escaped = quoted[++i];
        if (escaped != 'u') {
            name += escaped;
            continue;
        }
        int code = 0;
        for (std::size_t k = 1; k <= 4 && code >= 0; ++k)
            code = i + k < end && HexDigit(quoted[i + k]) >= 0 ? code * 16 + HexDigit(quoted[i + k]) : -1;
        if (code < 0) {
            name += 'u';
            continue;
        }
        name += code < 0x80 ? static_cast<char>(code) : '?';
        // i stands on the "u", so this reaches the last digit and the loop's own step moves past
        // it.
        i += 4;
    }
    return name;
}

// One past the value that starts at `start`, or `start` when there is nothing to hide there (true,
// false, null, or no value at all). Objects and arrays are skipped by counting brackets, not by
// descending into them.
std::size_t SecretValueEnd(std::string_view json, std::size_t start) {
    if (start >= json.size()) return start;
    const char first = json[start];
    if (first == '"') return StringEnd(json, start);
    if (first == '{' || first == '[') {
        // The first character is a bracket, so depth is at least 1 before any decrement. For
        // {"a":[1]} it goes 1, 2, 1, 0 and the scan ends one past the last brace.
        std::size_t depth = 0;
        for (std::size_t i = start; i < json.size(); ++i) {
            const char c = json[i];
            if (c == '"') {
                // Jumps over strings, so brackets inside them are not counted. The -1 makes up for
                // the loop's ++i.
                i = StringEnd(json, i) - 1;
            } else if (c == '{' || c == '[') {
                ++depth;
            } else if ((c == '}' || c == ']') && --depth == 0) {
                return i + 1;
            }
        }
        return json.size();
    }
    // A bare value such as a number has no closing mark, so it runs to the next comma, closing
    // bracket or blank.
    auto end = json.find_first_of(",}] \t\r\n", start);
    if (end == std::string_view::npos) end = json.size();
    const std::string_view bare = json.substr(start, end - start);
    if (bare.empty() || bare == "true" || bare == "false" || bare == "null") return start;
    return end;
}

}  // namespace

bool LogMask::IsSecretMember(std::string_view name) {
    std::string lower = Lower(name);
    // Removed rather than accepted outright, so that "TitleLocalizationKey" becomes "title" and
    // stays readable while "LocalizationKeyToken" still leaves "token" and is masked.
    for (auto at = lower.find(kTextKey); at != std::string::npos; at = lower.find(kTextKey))
        lower.erase(at, kTextKey.size());
    return std::any_of(kSecretWords.begin(), kSecretWords.end(),
                       [&](std::string_view word) { return lower.find(word) != std::string::npos; });
}

std::string LogMask::Cookie(std::string_view cookie) {
    std::string out;
    bool firstHeader = true;
    for (std::string_view header : Transport::RequestCookies::SplitHeaders(cookie)) {
        if (!firstHeader) out += ',';
        firstHeader = false;
        // The first segment is the cookie itself, whatever its name; later ones are attributes.
        bool pair = true;
        std::size_t start = 0;
        while (true) {
            const auto end = header.find(';', start);
            const std::string_view segment =
                header.substr(start, end == std::string_view::npos ? end : end - start);
            const auto equals = segment.find('=');
            if (equals == std::string_view::npos) {
                out += segment;
            } else {
                const std::string_view name = segment.substr(0, equals);
                // Segments after a semicolon usually begin with a blank, which would keep " path"
                // from matching; the output keeps the blank.
                const auto first = name.find_first_not_of(' ');
                const std::string key = Lower(first == std::string_view::npos ? "" : name.substr(first));
                const bool attribute = !pair && std::find(kCookieAttributes.begin(), kCookieAttributes.end(),
                                                          key) != kCookieAttributes.end();
                out += attribute ? std::string(segment) : std::string(name) + "=" + std::string(kMask);
            }
            pair = false;
            if (end == std::string_view::npos) break;
            out += ';';
            start = end + 1;
        }
    }
    return out;
}

std::string LogMask::Json(std::string_view json) {
    std::string out;
    out.reserve(json.size());
    std::size_t i = 0;
    while (i < json.size()) {
        if (json[i] != '"') {
            // With no further quote, find gives npos and min turns it into the end of the text.
            const auto next = std::min(json.find('"', i), json.size());
            out.append(json.substr(i, next - i));
            i = next;
            continue;
        }
        const std::size_t end = StringEnd(json, i);
        const std::string_view quoted = json.substr(i, end - i);
        out.append(quoted);
        i = end;
        // A string followed by ":" is a member name.
        const std::size_t colon = SkipBlanks(json, i);
        // On continue only the name or string has been copied. The loop goes on right behind it,
        // which is how members nested in a value that is not secret get checked too.
        if (colon >= json.size() || json[colon] != ':' || !IsSecretMember(MemberName(quoted))) continue;
        const std::size_t valueStart = SkipBlanks(json, colon + 1);
        const std::size_t valueEnd = SecretValueEnd(json, valueStart);
        if (valueEnd == valueStart) continue;
        // Copies the colon and the blanks around it, then puts a quoted mask for a value of any
        // kind: {"Token": 12, "a": 1} becomes {"Token": "***", "a": 1}.
        out.append(json.substr(i, valueStart - i));
        out.append("\"").append(kMask).append("\"");
        i = valueEnd;
    }
    return out;
}

std::string LogMask::Body(std::string_view route, std::string_view json) {
    const bool signIn = std::any_of(kSignInActions.begin(), kSignInActions.end(),
                                    [&](std::string_view action) { return route.ends_with(action); });
    // A sign-in's body is the login itself, however much blank comes before it.
    const auto start = json.find_first_not_of(kJsonBlank);
    // Only a body that starts with a quote is a bare login; an object sent to the same routes is
    // masked by member name below.
    if (signIn && start != std::string_view::npos && json[start] == '"') {
        std::string masked = "\"";
        masked.append(kMask).append("\"");
        return masked;
    }
    return Json(json);
}

std::string LogMask::Address(std::string_view url) {
    const auto scheme = url.find("://");
    if (scheme == std::string_view::npos) return std::string(url);
    const std::size_t authority = scheme + 3;
    const auto authorityEnd = std::min(url.find_first_of("/?#", authority), url.size());
    const auto at = url.substr(authority, authorityEnd - authority).rfind('@');
    if (at == std::string_view::npos) return std::string(url);
    return std::string(url.substr(0, authority)).append(url.substr(authority + at + 1));
}

}  // namespace VantrelLab::Nivorn::Client
