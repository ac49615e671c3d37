/*
 * Turns address text into an AbsoluteUri by letting libcurl's URL parser split it, then rebuilding
 * one canonical spelling from the parts. Parse fills every field or returns nothing, so a caller
 * never sees a half-read address.
 */
#include "backend/client/transport/AbsoluteUri.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>

namespace VantrelLab::Nivorn::Client::Transport {

namespace {

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct CurlTextDeleter {
    void operator()(char* text) const { curl_free(text); }
};

// A part that is absent and one libcurl can't give both come back as nullopt. The text belongs to
// libcurl and must go back through curl_free, so it is copied before the owner releases it.
std::optional<std::string> Part(CURLU* url, CURLUPart part, unsigned flags = 0) {
    char* raw = nullptr;
    if (curl_url_get(url, part, &raw, flags) != CURLUE_OK || !raw) return std::nullopt;
    std::unique_ptr<char, CurlTextDeleter> owned(raw);
    return std::string(raw);
}

// Changes only ASCII letters, so the result doesn't depend on the locale.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return text;
}

}  // namespace

std::optional<AbsoluteUri> AbsoluteUri::Parse(std::string_view text) {
    std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
    if (!url) return std::nullopt;
    // libcurl needs a terminated string, which a string_view doesn't promise.
    const std::string owned(text);
    // No guessing of a scheme: the text must already be absolute.
    if (curl_url_set(url.get(), CURLUPART_URL, owned.c_str(), 0) != CURLUE_OK) return std::nullopt;

    AbsoluteUri uri;
    auto scheme = Part(url.get(), CURLUPART_SCHEME);
    auto host = Part(url.get(), CURLUPART_HOST);
    if (!scheme || !host || host->empty()) return std::nullopt;
    uri.scheme = Lower(*scheme);
    if (uri.scheme != "http" && uri.scheme != "https") return std::nullopt;
    uri.host = Lower(*host);

    auto port = Part(url.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
    if (!port) return std::nullopt;
    uri.port = std::stoi(*port);
    const bool defaultPort =
        (uri.scheme == "http" && uri.port == 80) || (uri.scheme == "https" && uri.port == 443);

    uri.path = Part(url.get(), CURLUPART_PATH).value_or("/");
    if (uri.path.empty()) uri.path.push_back('/');

    // Appended piece by piece: GCC 12 at -O3 misreads "text" + string as an oversized copy.
    std::string canonical = uri.scheme;
    canonical.append("://");
    if (auto user = Part(url.get(), CURLUPART_USER)) {
        canonical.append(*user);
        if (auto password = Part(url.get(), CURLUPART_PASSWORD)) canonical.append(":").append(*password);
        canonical.append("@");
    }
    canonical.append(uri.host);
    if (!defaultPort) canonical.append(":").append(std::to_string(uri.port));
    canonical.append(uri.path);
    if (auto query = Part(url.get(), CURLUPART_QUERY)) canonical.append("?").append(*query);
    if (auto fragment = Part(url.get(), CURLUPART_FRAGMENT)) canonical.append("#").append(*fragment);
    uri.canonical = std::move(canonical);
    return uri;
}

std::string AbsoluteUri::Origin() const {
    return scheme + "://" + host + ":" + std::to_string(port);
}

}  // namespace VantrelLab::Nivorn::Client::Transport
