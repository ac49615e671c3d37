#include "backend/client/transport/RequestCookies.h"

#include <algorithm>
#include <charconv>

#include "backend/client/ErrorInfo.h"

namespace VantrelLab::Nivorn::Client::Transport {

namespace {

constexpr std::string_view kBlank = " \t";

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(kBlank);
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(kBlank);
    return text.substr(first, last - first + 1);
}

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return out;
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const auto at = text.find(separator, start);
        parts.push_back(
            text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    return parts;
}

[[noreturn]] void Reject(std::string message) {
    throw RequestError({"CookieException", std::move(message)});
}

bool ValidName(std::string_view name) {
    if (name.empty() || name.front() == '$') return false;
    return std::none_of(name.begin(), name.end(), [](unsigned char c) {
        return c <= ' ' || c == 0x7f || c == '=' || c == ';' || c == ',';
    });
}

// RFC 6265 default path: the base path up to, not including, its last "/".
std::string DefaultPath(const std::string& path) {
    const auto last = path.rfind('/');
    if (path.empty() || path.front() != '/' || last == 0 || last == std::string::npos) return "/";
    return path.substr(0, last);
}

bool DomainMatches(const std::string& host, const std::string& domain) {
    if (host == domain) return true;
    return host.size() > domain.size() && host.ends_with(domain) &&
           host[host.size() - domain.size() - 1] == '.';
}

bool PathMatches(const std::string& requestPath, const std::string& cookiePath) {
    if (requestPath == cookiePath) return true;
    if (!requestPath.starts_with(cookiePath)) return false;
    return cookiePath.back() == '/' || requestPath[cookiePath.size()] == '/';
}

}  // namespace

std::string RequestCookies::CutExpires(std::string_view cookie) {
    constexpr std::string_view kExpires = "expires";
    std::string text(cookie);
    for (auto at = text.find(kExpires); at != std::string::npos; at = text.find(kExpires)) {
        const auto end = text.find(';', at);
        text.erase(at, end == std::string::npos ? std::string::npos : end - at + 1);
    }
    return text;
}

void RequestCookies::SetCookies(const AbsoluteUri& from, std::string_view setCookieText) {
    for (std::string_view entry : Split(setCookieText, ',')) {
        if (Trim(entry).empty()) continue;
        auto segments = Split(entry, ';');
        const std::string_view pair = Trim(segments.front());
        const auto equals = pair.find('=');
        Cookie cookie;
        cookie.name = std::string(Trim(pair.substr(0, equals)));
        if (equals != std::string_view::npos) cookie.value = std::string(Trim(pair.substr(equals + 1)));
        if (!ValidName(cookie.name)) Reject("The cookie name '" + cookie.name + "' is not valid");
        cookie.domain = from.Host();
        cookie.path = DefaultPath(from.Path());
        bool expired = false;
        for (std::size_t i = 1; i < segments.size(); ++i) {
            const std::string_view attribute = Trim(segments[i]);
            if (attribute.empty()) continue;
            const auto split = attribute.find('=');
            const std::string key = Lower(Trim(attribute.substr(0, split)));
            const std::string_view value =
                split == std::string_view::npos ? std::string_view{} : Trim(attribute.substr(split + 1));
            if (key == "path" && !value.empty() && value.front() == '/') {
                cookie.path = std::string(value);
            } else if (key == "domain" && !value.empty()) {
                std::string domain = Lower(value);
                if (domain.front() == '.') domain.erase(0, 1);
                if (!DomainMatches(from.Host(), domain))
                    Reject("The cookie domain '" + domain + "' does not match " + from.Host());
                cookie.domain = std::move(domain);
                cookie.hostOnly = false;
            } else if (key == "secure") {
                cookie.secure = true;
            } else if (key == "max-age") {
                long long seconds = 0;
                const auto* end = value.data() + value.size();
                if (std::from_chars(value.data(), end, seconds).ptr == end && !value.empty() && seconds <= 0)
                    expired = true;
            }
        }
        std::erase_if(cookies, [&](const Cookie& old) {
            return old.name == cookie.name && old.domain == cookie.domain && old.path == cookie.path;
        });
        if (!expired) cookies.push_back(std::move(cookie));
    }
}

std::string RequestCookies::HeaderFor(const AbsoluteUri& to) const {
    std::string header;
    for (const auto& cookie : cookies) {
        const bool domainOk =
            cookie.hostOnly ? to.Host() == cookie.domain : DomainMatches(to.Host(), cookie.domain);
        if (!domainOk || !PathMatches(to.Path(), cookie.path)) continue;
        if (cookie.secure && to.Scheme() != "https") continue;
        if (!header.empty()) header += "; ";
        header += cookie.name + "=" + cookie.value;
    }
    return header;
}

}  // namespace VantrelLab::Nivorn::Client::Transport
