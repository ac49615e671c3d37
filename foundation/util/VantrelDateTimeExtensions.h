#pragma once
#include <chrono>
#include <cstdint>
#include <string>

namespace Quornix::Foundation {

// A span of time in 100-nanosecond ticks, as the backend's durations count them.
using TimeSpan = std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>;
using DateTime = std::chrono::sys_time<TimeSpan>;

// Unix-time conversion and countdown texts.
struct VantrelDateTimeExtensions {
    static constexpr DateTime Epoch{};

    static DateTime FromUnixTime(std::int64_t unixTime) { return Epoch + std::chrono::seconds(unixTime); }
    // Whole seconds since the epoch, the fraction cut off towards zero.
    static std::int64_t ToUnixTime(DateTime dateTime) {
        return std::chrono::duration_cast<std::chrono::seconds>(dateTime - Epoch).count();
    }
    // "hh:mm:ss", or "d DAYS hh:mm:ss" when the span has whole days.
    static std::string TimeSpanToString(TimeSpan timeSpan);
    static std::string TimeSpanToString(std::int64_t timeSpanInSeconds) {
        return TimeSpanToString(
            std::chrono::duration_cast<TimeSpan>(std::chrono::seconds(timeSpanInSeconds)));
    }
};

}  // namespace Quornix::Foundation
