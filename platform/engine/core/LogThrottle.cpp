/*
 * Thins out repeated log lines for each pair of kind and sender, counting those held back and
 * reporting the count with the next line written.
 */
#include "platform/engine/core/LogThrottle.h"

namespace Quornix::Engine {

std::string LogThrottle::Key(std::string_view kind, std::int64_t sender) {
    std::string key(kind);
    key += '#';
    key += std::to_string(sender);
    return key;
}

bool LogThrottle::Write(LogLevel level, std::string_view kind, std::int64_t sender, std::string_view text,
                        double now) {
    auto [it, first] = entries.try_emplace(Key(kind, sender));
    Entry& entry = it->second;
    // Held-back lines leave lastWritten alone, so a steady stream still gets through. With an
    // interval of 5, calls at 0, 2, 4 and 6 write at 0 and 6, the latter adding "2 more".
    if (!first && now - entry.lastWritten < interval) {
        ++entry.suppressed;
        return false;
    }
    if (entry.suppressed > 0) {
        std::string line(text);
        line += " (" + std::to_string(entry.suppressed) + " more like it since the last)";
        Log::Write(level, line);
    } else {
        Log::Write(level, text);
    }
    entry.lastWritten = now;
    entry.suppressed = 0;
    return true;
}

int LogThrottle::Suppressed(std::string_view kind, std::int64_t sender) const {
    auto it = entries.find(Key(kind, sender));
    return it == entries.end() ? 0 : it->second.suppressed;
}

}  // namespace Quornix::Engine
