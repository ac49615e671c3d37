/*
 * Screens addresses before they leave the game. One that passes the check goes to the
 * application's OpenURL; one that fails is kept in the refused list, logged and goes no further.
 * The opened addresses are read back from the application's services, not held here.
 */
#include "platform/services/LinkOpener.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include "platform/engine/core/AppServices.h"
#include "platform/engine/core/Application.h"

namespace Quornix::Services {

namespace {
constexpr std::array<std::string_view, 3> Schemes{"http://", "https://", "market://"};
}

LinkOpener& LinkOpener::Current() {
    return Engine::AppStatic<LinkOpener>::Get();
}

bool LinkOpener::IsAllowed(const std::string& url) {
    std::string lower(url.size(), '\0');
    std::transform(url.begin(), url.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    // Rejects spaces, control characters and DEL anywhere in the address; bytes from 0x80 up pass
    // because c is unsigned.
    if (std::any_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x21 || c == 0x7f; }))
        return false;
    return std::any_of(Schemes.begin(), Schemes.end(), [&](std::string_view scheme) {
        return lower.size() > scheme.size() && lower.compare(0, scheme.size(), scheme) == 0;
    });
}

bool LinkOpener::Open(const std::string& url) {
    if (!IsAllowed(url)) {
        refused.push_back(url);
        Engine::Log::Error("[Links] Refused to open an address that is not a web or store page: " + url);
        return false;
    }
    Engine::AppServices::Current().OpenURL(url);
    return true;
}

const std::vector<std::string>& LinkOpener::Opened() const {
    return Engine::AppServices::Current().OpenedUrls();
}

}  // namespace Quornix::Services
