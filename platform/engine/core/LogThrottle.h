#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/engine/core/Log.h"

namespace Quornix::Engine {

// Lines that peers can cause (refused calls, unknown methods, missing views) are written once per kind and
// sender per interval; the rest are counted and the count goes with the next line written for that key, so
// a peer that repeats itself cannot flood an honest client's log. The caller passes its own clock (unscaled
// seconds), which keeps the throttle testable by stepping time.
class LogThrottle {
public:
    explicit LogThrottle(double intervalSeconds = 5.0) : interval(intervalSeconds) {}

    // Writes `text` unless a line of this kind and sender was written less than the interval ago.
    // Returns whether it was written.
    bool Write(LogLevel level, std::string_view kind, std::int64_t sender, std::string_view text, double now);
    // How many lines of this kind and sender were held back since the last one written.
    int Suppressed(std::string_view kind, std::int64_t sender) const;
    void Clear() { entries.clear(); }

private:
    struct Entry {
        double lastWritten = 0;
        int suppressed = 0;
    };
    static std::string Key(std::string_view kind, std::int64_t sender);
    double interval;
    std::unordered_map<std::string, Entry> entries;
};

}  // namespace Quornix::Engine
