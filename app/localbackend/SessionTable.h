#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "backend/records/Guid.h"

namespace Quornix::LocalBackend {

// One signed-in client: its account and the profile it chose.
struct Session {
    VantrelLab::Nivorn::Guid account;
    std::string provider;
    std::optional<VantrelLab::Nivorn::Guid> profile;
    // The address the sign-in came from, the device as far as the backend can tell.
    std::string device;
};

// Sessions by cookie token. Tokens are 256 random bits; sessions live in memory, so a restarted backend
// asks every client to sign in again. A session unused for Lifetime expires; past MaxSessions the one
// unused longest goes. Every operation costs a lookup, never a pass over all sessions.
class SessionTable {
public:
    static constexpr std::string_view CookieName = "QuornixSession";
    static constexpr std::int64_t LifetimeMs = 24LL * 60 * 60 * 1000;
    static constexpr std::size_t MaxSessions = 100000;
    static constexpr std::string_view ConsentCookieName = "QuornixMoveConsent";
    static constexpr std::int64_t ConsentLifetimeMs = 10LL * 60 * 1000;
    // Milliseconds of the server's clock.
    using Clock = std::function<std::int64_t()>;

    explicit SessionTable(Clock clock, std::size_t maxSessions = MaxSessions);

    std::size_t Count();
    std::string Open(Session session);
    // The live session of a token; using it keeps it alive.
    std::optional<Session> Find(std::string_view token);
    // A consent of `account`, signed in, to receive a profile moved from another account: a token its
    // sign-in gives to its own client alone, valid for ConsentLifetimeMs.
    std::string GrantConsent(const VantrelLab::Nivorn::Guid& account);
    // Whether `token` is a live consent of `account`; a consent serves one move.
    bool TakeConsent(std::string_view token, const VantrelLab::Nivorn::Guid& account);
    bool Update(std::string_view token, const Session& session);
    void Close(std::string_view token);
    // The value of a request's Cookie header's cookie `name` (the session token by default), or empty.
    static std::string TokenOf(std::string_view cookieHeader, std::string_view name = CookieName);
    // The Set-Cookie text of a session token.
    static std::string SetCookieText(std::string_view token);
    // The Set-Cookie text of a consent: sent back only to the route at `path`.
    static std::string ConsentCookieText(std::string_view token, std::string_view path);

private:
    struct Entry {
        Session session;
        std::int64_t lastUsedMs = 0;
    };
    // Drops what is older than the lifetime, oldest first; under the lock.
    void Expire(std::int64_t now);
    void Touch(std::map<std::string, Entry, std::less<>>::iterator at, std::int64_t now);
    void Drop(std::map<std::string, Entry, std::less<>>::iterator at);

    Clock clock;
    std::size_t maxSessions;
    std::mutex mutex;
    std::map<std::string, Entry, std::less<>> sessions;
    std::set<std::pair<std::int64_t, std::string>> sessionsByUse;  // last use, token
    struct Consent {
        VantrelLab::Nivorn::Guid account;
        std::int64_t grantedMs = 0;
    };
    // Consents by token, and their tokens by the time they were granted.
    std::map<std::string, Consent, std::less<>> consents;
    std::set<std::pair<std::int64_t, std::string>> consentsByTime;
};

}  // namespace Quornix::LocalBackend
