/*
 * Keeps login sessions and one-time consents in memory, each under a random token that travels in
 * a cookie. Each of the two maps has a companion index ordered by time and token, which makes the
 * oldest entry cheap to find for expiry and eviction. A map and its index must change together,
 * under the mutex. The public operations on the tables take that lock; Expire, Touch and Drop rely
 * on their caller holding it.
 */
#include "app/localbackend/SessionTable.h"

#include <random>

namespace Quornix::LocalBackend {

namespace {

// Eight 32-bit words at eight hex digits each give 64 characters. The highest four bits come
// first, so the word 0x1a2b3c4d is written as 1a2b3c4d.
std::string RandomToken() {
    std::random_device device;
    constexpr char digits[] = "0123456789abcdef";
    std::string token;
    for (int i = 0; i < 8; ++i) {
        const std::uint32_t word = device();
        for (int shift = 28; shift >= 0; shift -= 4) token.push_back(digits[(word >> shift) & 0xf]);
    }
    return token;
}

}  // namespace

SessionTable::SessionTable(Clock clock, std::size_t maxSessions)
    : clock(std::move(clock)), maxSessions(maxSessions) {}

// Stops at the first entry that is still young enough, since all later ones are newer. An age
// equal to the lifetime counts as expired. Each index entry must have its session: Drop ignores a
// missing one, so a stray entry would keep the first loop running forever.
void SessionTable::Expire(std::int64_t now) {
    while (!sessionsByUse.empty() && now - sessionsByUse.begin()->first >= LifetimeMs)
        Drop(sessions.find(sessionsByUse.begin()->second));
    while (!consentsByTime.empty() && now - consentsByTime.begin()->first >= ConsentLifetimeMs) {
        consents.erase(consentsByTime.begin()->second);
        consentsByTime.erase(consentsByTime.begin());
    }
}

void SessionTable::Touch(std::map<std::string, Entry, std::less<>>::iterator at, std::int64_t now) {
    // The old time is part of the index key, so this entry has to go before lastUsedMs changes.
    sessionsByUse.erase({at->second.lastUsedMs, at->first});
    at->second.lastUsedMs = now;
    sessionsByUse.emplace(now, at->first);
}

// Accepts end(), which lets Close pass on the lookup of an unknown token. The index entry goes
// first because its key is read from the session entry.
void SessionTable::Drop(std::map<std::string, Entry, std::less<>>::iterator at) {
    if (at == sessions.end()) return;
    sessionsByUse.erase({at->second.lastUsedMs, at->first});
    sessions.erase(at);
}

std::size_t SessionTable::Count() {
    std::lock_guard lock(mutex);
    Expire(clock());
    return sessions.size();
}

std::string SessionTable::Open(Session session) {
    std::lock_guard lock(mutex);
    const std::int64_t now = clock();
    Expire(now);
    // Expired sessions are already gone, so only live ones are evicted, least recently used first.
    // With a limit of 3 and 3 live sessions, one is dropped and the new one makes 3 again.
    while (sessions.size() >= maxSessions && !sessionsByUse.empty())
        Drop(sessions.find(sessionsByUse.begin()->second));
    std::string token = RandomToken();
    while (sessions.contains(token)) token = RandomToken();
    sessions.emplace(token, Entry{std::move(session), now});
    sessionsByUse.emplace(now, token);
    return token;
}

std::optional<Session> SessionTable::Find(std::string_view token) {
    std::lock_guard lock(mutex);
    if (token.empty()) return std::nullopt;
    const auto found = sessions.find(token);
    if (found == sessions.end()) return std::nullopt;
    const std::int64_t now = clock();
    // Checks this session's age itself, as Find does not run Expire. A successful lookup restarts
    // the lifetime.
    if (now - found->second.lastUsedMs >= LifetimeMs) {
        Drop(found);
        return std::nullopt;
    }
    Touch(found, now);
    // The caller gets a copy; changes to it reach the table only through Update.
    return found->second.session;
}

std::string SessionTable::GrantConsent(const VantrelLab::Nivorn::Guid& account) {
    std::lock_guard lock(mutex);
    const std::int64_t now = clock();
    Expire(now);
    // Consents have the same limit as sessions but are counted apart, and the oldest grant is
    // evicted first.
    while (consents.size() >= maxSessions && !consentsByTime.empty()) {
        consents.erase(consentsByTime.begin()->second);
        consentsByTime.erase(consentsByTime.begin());
    }
    std::string token = RandomToken();
    while (consents.contains(token)) token = RandomToken();
    consents.emplace(token, Consent{account, now});
    consentsByTime.emplace(now, token);
    return token;
}

// Removing the consent on success makes it usable once. A token presented for another account is
// refused and stays valid for its own.
bool SessionTable::TakeConsent(std::string_view token, const VantrelLab::Nivorn::Guid& account) {
    std::lock_guard lock(mutex);
    Expire(clock());
    const auto found = token.empty() ? consents.end() : consents.find(token);
    if (found == consents.end() || found->second.account != account) return false;
    consentsByTime.erase({found->second.grantedMs, found->first});
    consents.erase(found);
    return true;
}

// Leaves the last-use time alone, so storing new data does not prolong the session.
bool SessionTable::Update(std::string_view token, const Session& session) {
    std::lock_guard lock(mutex);
    const auto found = sessions.find(token);
    if (found == sessions.end()) return false;
    found->second.session = session;
    return true;
}

void SessionTable::Close(std::string_view token) {
    std::lock_guard lock(mutex);
    Drop(sessions.find(token));
}

std::string SessionTable::TokenOf(std::string_view header, std::string_view name) {
    std::size_t at = 0;
    while (at < header.size()) {
        std::size_t end = header.find(';', at);
        if (end == std::string_view::npos) end = header.size();
        std::string_view pair = header.substr(at, end - at);
        while (!pair.empty() && pair.front() == ' ') pair.remove_prefix(1);
        // The size test guarantees that a character follows the name, and requiring '=' there
        // keeps "sid2=x" from matching "sid". For "a=1; sid=ab" and "sid", the first pair is too
        // short and the second yields "ab".
        if (pair.size() > name.size() && pair.substr(0, name.size()) == name && pair[name.size()] == '=') {
            std::string_view value = pair.substr(name.size() + 1);
            while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
            return std::string(value);
        }
        at = end + 1;
    }
    // An absent cookie and one with an empty value look alike here; Find and TakeConsent both
    // reject an empty token.
    return {};
}

// No expiry attribute is sent, so the browser keeps the cookie for its own session while the table
// enforces the lifetime. HttpOnly hides it from page scripts.
std::string SessionTable::SetCookieText(std::string_view token) {
    return std::string(CookieName) + "=" + std::string(token) + "; path=/; HttpOnly";
}

// The path limits which requests carry the consent token, unlike the session cookie, which goes
// with every path.
std::string SessionTable::ConsentCookieText(std::string_view token, std::string_view path) {
    return std::string(ConsentCookieName) + "=" + std::string(token) + "; path=" + std::string(path) +
           "; HttpOnly";
}

}  // namespace Quornix::LocalBackend
