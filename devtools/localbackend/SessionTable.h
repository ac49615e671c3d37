#pragma once
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "backend/records/Guid.h"

namespace Quornix::LocalBackend {

// One signed-in client: its account and the profile it chose.
struct Session {
    VantrelLab::Nivorn::Guid account;
    std::string provider;
    std::optional<VantrelLab::Nivorn::Guid> profile;
};

// Sessions by cookie token. Tokens are 256 random bits; sessions live in memory, so a restarted backend
// asks every client to sign in again.
class SessionTable {
public:
    static constexpr std::string_view CookieName = "QuornixSession";

    std::string Open(Session session);
    std::optional<Session> Find(std::string_view token) const;
    bool Update(std::string_view token, const Session& session);
    void Close(std::string_view token);
    // The token of a request's Cookie header, or empty.
    static std::string TokenOf(std::string_view cookieHeader);
    // The Set-Cookie text of a token.
    static std::string SetCookieText(std::string_view token);

private:
    mutable std::mutex mutex;
    std::map<std::string, Session, std::less<>> sessions;
};

}  // namespace Quornix::LocalBackend
