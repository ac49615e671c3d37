/*
 * Keeps a small cookie store: set-cookie text goes in, and a Cookie header value for one address
 * comes out. SetCookies cuts the text with SplitHeaders, has ReadHeader turn each header into a
 * cookie or a reason for refusal, and puts accepted cookies into the list that HeaderFor later
 * filters by domain, path and scheme. CutExpires and ScopedTo work on raw text and leave that list
 * alone. SetCookies has to run before HeaderFor, which gives an empty string for an empty store.
 */
#include "backend/client/transport/RequestCookies.h"

#include <algorithm>

namespace VantrelLab::Nivorn::Client::Transport {

namespace {

constexpr std::string_view kBlank = " \t";

// The result is a view into the caller's text and is valid only while that text lives. Blank text
// returns early, since substr would throw on a start of npos.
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

bool ValidName(std::string_view name) {
    if (name.empty() || name.front() == '$') return false;
    // Taking each byte as unsigned char lets bytes above 0x7f pass; as negative signed values they
    // would fail the c <= ' ' test.
    return std::none_of(name.begin(), name.end(), [](unsigned char c) {
        return c <= ' ' || c == 0x7f || c == '=' || c == ';' || c == ',';
    });
}

// RFC 6265 default path: the base path up to, not including, its last "/".
std::string DefaultPath(const std::string& path) {
    // "/v1/api" gives "/v1", while "/v1" has its only slash at 0 and gives "/". The result is not
    // empty, which PathMatches needs for back().
    const auto last = path.rfind('/');
    if (path.empty() || path.front() != '/' || last == 0 || last == std::string::npos) return "/";
    return path.substr(0, last);
}

bool DomainMatches(const std::string& host, const std::string& domain) {
    if (host == domain) return true;
    // The size test comes first so that the index cannot wrap. For "api.example.com" and
    // "example.com" it is 15 - 11 - 1 = 3, a dot, so they match; "myexample.com" has a "y" there
    // and does not.
    return host.size() > domain.size() && host.ends_with(domain) &&
           host[host.size() - domain.size() - 1] == '.';
}

bool PathMatches(const std::string& requestPath, const std::string& cookiePath) {
    if (requestPath == cookiePath) return true;
    if (!requestPath.starts_with(cookiePath)) return false;
    // The request path is longer than the cookie path here, so the index is in range. "/api"
    // covers "/api/x" but not "/apix".
    return cookiePath.back() == '/' || requestPath[cookiePath.size()] == '/';
}

// A header starts here when "name=" comes first: a date's ", 21 Oct 2026" does not.
bool StartsCookie(std::string_view rest) {
    const auto first = rest.find_first_not_of(kBlank);
    if (first == std::string_view::npos) return false;
    const auto stop = rest.find_first_of("=;, \t", first);
    return stop != std::string_view::npos && stop > first && rest[stop] == '=';
}

// Whether a max-age value ends the cookie at once (zero or less); none when it is not a whole number
// and so is ignored.
std::optional<bool> MaxAgeExpired(std::string_view value) {
    // The digits are inspected, not converted, so a long value cannot overflow. "0", "00" and "-5"
    // end the cookie, "60" does not, and "-" or "1.5" gives none.
    const bool negative = value.starts_with('-');
    const std::string_view digits = negative ? value.substr(1) : value;
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    return negative || digits.find_first_not_of('0') == std::string_view::npos;
}

// One set-cookie header: none when taken, else why not.
std::optional<std::string> ReadHeader(const AbsoluteUri& from, std::string_view header,
                                      RequestCookies::Cookie& cookie, bool& expired) {
    // On refusal the cookie may be half filled and must be discarded. Only a valid max-age writes
    // expired, so the caller has to pass it in as false.
    const auto firstSemicolon = header.find(';');
    const std::string_view pair = header.substr(0, firstSemicolon);
    const auto equals = pair.find('=');
    if (equals == std::string_view::npos) return "The cookie has no name=value pair";
    cookie.name = std::string(Trim(pair.substr(0, equals)));
    cookie.value = std::string(Trim(pair.substr(equals + 1)));
    if (!ValidName(cookie.name)) return "The cookie name '" + cookie.name + "' is not valid";
    // Defaults go in before the attributes are read, so a header without path or domain is bound
    // to the address it came from.
    cookie.domain = from.Host();
    cookie.path = DefaultPath(from.Path());
    std::string_view attributes =
        firstSemicolon == std::string_view::npos ? std::string_view{} : header.substr(firstSemicolon + 1);
    while (!attributes.empty()) {
        const auto end = attributes.find(';');
        const std::string_view attribute = Trim(attributes.substr(0, end));
        attributes = end == std::string_view::npos ? std::string_view{} : attributes.substr(end + 1);
        const auto split = attribute.find('=');
        // Without "=" split is npos and substr takes the whole attribute, so a bare "Secure"
        // becomes the key "secure".
        const std::string key = Lower(Trim(attribute.substr(0, split)));
        const std::string_view value =
            split == std::string_view::npos ? std::string_view{} : Trim(attribute.substr(split + 1));
        // Expires is not read: the session lives only as long as the process, and its date is cut
        // from the text when spelled in lower case anyway.
        if (key == "path") {
            cookie.path =
                !value.empty() && value.front() == '/' ? std::string(value) : DefaultPath(from.Path());
        } else if (key == "domain") {
            std::string domain = Lower(value);
            if (domain.starts_with('.')) domain.erase(0, 1);
            if (domain.empty()) continue;
            if (!DomainMatches(from.Host(), domain))
                return "The cookie domain '" + domain + "' does not match " + from.Host();
            cookie.domain = std::move(domain);
            cookie.hostOnly = false;
        } else if (key == "secure") {
            cookie.secure = true;
        } else if (key == "max-age") {
            if (const auto ends = MaxAgeExpired(value)) expired = *ends;
        }
    }
    return std::nullopt;
}

}  // namespace

std::string RequestCookies::CutExpires(std::string_view cookie) {
    constexpr std::string_view kExpires = "expires";
    std::string text(cookie);
    // The search restarts from the front after each cut, so a match formed where the two ends join
    // is cut too. Each pass removes at least the word itself, so the loop ends. Matching is
    // case-sensitive.
    for (auto at = text.find(kExpires); at != std::string::npos; at = text.find(kExpires)) {
        const auto end = text.find(';', at);
        text.erase(at, end == std::string::npos ? std::string::npos : end - at + 1);
    }
    return text;
}

std::string RequestCookies::ScopedTo(std::string_view setCookieText, std::string_view route) {
    std::string suffix(1, '/');
    suffix.append(route);
    std::string kept;
    for (const std::string_view header : SplitHeaders(setCookieText)) {
        bool scoped = false;
        for (std::size_t at = header.find(';'); at != std::string_view::npos;) {
            const std::size_t next = header.find(';', at + 1);
            const std::string_view attribute = Trim(header.substr(at + 1, next - (at + 1)));
            const auto equals = attribute.find('=');
            // Each path attribute overwrites the flag, so the last one decides. For route "login",
            // "/api/login" is kept and "/api/relogin" is not, because the suffix includes the
            // slash.
            if (equals != std::string_view::npos && Lower(Trim(attribute.substr(0, equals))) == "path")
                scoped = Trim(attribute.substr(equals + 1)).ends_with(suffix);
            at = next;
        }
        if (!scoped) continue;
        if (!kept.empty()) kept += ',';
        kept += Trim(header);
    }
    return kept;
}

// The views point into text, which must outlive them. "a=1; expires=Wed, 21 Oct 2026, b=2" gives
// two headers, split at the second comma. Empty text still gives one empty header, which
// SetCookies skips.
std::vector<std::string_view> RequestCookies::SplitHeaders(std::string_view text) {
    std::vector<std::string_view> headers;
    std::size_t start = 0;
    for (std::size_t at = text.find(','); at != std::string_view::npos; at = text.find(',', at + 1)) {
        if (!StartsCookie(text.substr(at + 1))) continue;
        headers.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    headers.push_back(text.substr(start));
    return headers;
}

std::vector<RequestCookies::Dropped> RequestCookies::SetCookies(const AbsoluteUri& from,
                                                                std::string_view setCookieText) {
    std::vector<Dropped> dropped;
    for (std::string_view header : SplitHeaders(setCookieText)) {
        if (Trim(header).empty()) continue;
        Cookie cookie;
        bool expired = false;
        if (auto reason = ReadHeader(from, header, cookie, expired)) {
            dropped.push_back({std::string(header), std::move(*reason)});
            continue;
        }
        // Name, domain and path together identify a cookie. The old one is erased before expired
        // is tested, so max-age=0 deletes a stored cookie and adds nothing.
        std::erase_if(cookies, [&](const Cookie& old) {
            return old.name == cookie.name && old.domain == cookie.domain && old.path == cookie.path;
        });
        if (!expired) cookies.push_back(std::move(cookie));
    }
    return dropped;
}

std::string RequestCookies::HeaderFor(const AbsoluteUri& to) const {
    std::string header;
    for (const auto& cookie : cookies) {
        // A host-only cookie needs exactly the host that set it; one with a domain attribute also
        // reaches subdomains.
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
