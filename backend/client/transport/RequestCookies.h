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

    // Removes every "expires" segment up to and including the next ";" after it; a segment with no ";"
    // after it runs to the end of the text.
    static std::string CutExpires(std::string_view cookie);

    // Reads set-cookie text (cookies separated by ",", attributes after ";"). Throws RequestError for
    // text that the store cannot accept.
    void SetCookies(const AbsoluteUri& from, std::string_view setCookieText);

    // The Cookie header value for the address, or empty when nothing matches.
    std::string HeaderFor(const AbsoluteUri& to) const;

    const std::vector<Cookie>& Cookies() const { return cookies; }

private:
    std::vector<Cookie> cookies;
};

}  // namespace VantrelLab::Nivorn::Client::Transport
