#pragma once
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

namespace VantrelLab::Nivorn::Client {

// The session cookie and the origin it was received from. Completions on worker threads store it
// while the main thread builds requests, so every access copies under the lock.
class CookieSession {
public:
    struct Snapshot {
        std::optional<std::string> cookie;
        std::string origin;
    };

    Snapshot Get() const {
        std::lock_guard lock(mutex);
        return {cookie, origin};
    }
    void Store(std::optional<std::string> newCookie, std::string fromOrigin) {
        std::lock_guard lock(mutex);
        cookie = std::move(newCookie);
        origin = std::move(fromOrigin);
        ++generation;
    }
    // Grows with every stored or reset cookie: a reply can tell whether its request went out under the
    // session that is current now.
    std::uint64_t Generation() const {
        std::lock_guard lock(mutex);
        return generation;
    }

private:
    mutable std::mutex mutex;
    std::optional<std::string> cookie;
    std::string origin;
    std::uint64_t generation = 0;
};

}  // namespace VantrelLab::Nivorn::Client
