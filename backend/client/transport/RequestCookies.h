#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/client/transport/AbsoluteUri.h"

namespace VantrelLab::Nivorn::Client::Transport {

// The one-request cookie store: the session text is read as set-cookie text received from the base
// address, and the request address gets the cookies whose domain and path match.
class RequestCookies {
public:
    struct Cookie {
        std::string name;
        std::string value;
        std::string domain;  // lower case, without a leading "."
        bool hostOnly = true;
        std::string path;
        bool secure = false;
    };

    // A set-cookie header the store would not take, and why.
    struct Dropped {
        std::string header;
        std::string reason;
    };

    // Removes every "expires" segment up to and including the next ";" after it; a segment with no ";"
    // after it runs to the end of the text.
    static std::string CutExpires(std::string_view cookie);

    // The set-cookie headers that were joined with "," into one text. A comma starts a new header only
    // where "name=" follows it, so the commas of an Expires date stay inside their cookie.
    static std::vector<std::string_view> SplitHeaders(std::string_view setCookieText);

    // The headers of set-cookie text whose path attribute ends in "/" + route: what a reply meant for
    // that one route alone, joined with "," again.
    static std::string ScopedTo(std::string_view setCookieText, std::string_view route);

    // Reads set-cookie text header by header: name and value before the first ";", attribute names in
    // any letter case, unknown attributes ignored. A header that cannot be taken is left out and
    // returned, so one bad cookie never keeps the others (or the request) back.
    std::vector<Dropped> SetCookies(const AbsoluteUri& from, std::string_view setCookieText);

    // The Cookie header value for the address, or empty when nothing matches.
    std::string HeaderFor(const AbsoluteUri& to) const;

    const std::vector<Cookie>& Cookies() const { return cookies; }

private:
    std::vector<Cookie> cookies;
};

}  // namespace VantrelLab::Nivorn::Client::Transport
