#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/core/Log.h"

namespace Quornix::Net {

// Warnings and errors another peer can cause (a call for a missing view, an unknown method, a refused
// call): one line per kind and sender per interval in the current application's log, with a count of the
// ones held back. `nowSeconds` is the caller's clock, so stepped tests control it.
struct PeerLog {
    static constexpr double Interval = 5.0;
    static void Write(Engine::LogLevel level, std::string_view kind, std::int32_t sender,
                      const std::string& text, double nowSeconds);
};

}  // namespace Quornix::Net
