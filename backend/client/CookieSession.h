#pragma once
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
    }

private:
    mutable std::mutex mutex;
    std::optional<std::string> cookie;
    std::string origin;
};

}  // namespace VantrelLab::Nivorn::Client
