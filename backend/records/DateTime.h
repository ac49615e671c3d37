#pragma once
#include <chrono>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "backend/records/TimeSpan.h"

namespace VantrelLab::Nivorn {

// Whether a moment was given in universal time or with no zone at all.
enum class DateTimeKind : std::int32_t { Unspecified = 0, Utc = 1 };

// A moment from 0001-01-01T00:00:00 to 9999-12-31T23:59:59.9999999 in ticks of 100 nanoseconds.
// The default is the first moment of year 1. Comparison looks at the ticks only, not at the kind.
class DateTime {
public:
    struct Parts {
        int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
        std::int64_t fractionTicks = 0;
    };

    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;
    // Ticks of 1970-01-01T00:00:00.
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;

    constexpr DateTime() = default;
    // None outside the range.
    static std::optional<DateTime> FromTicks(std::int64_t ticks,
                                             DateTimeKind kind = DateTimeKind::Unspecified);
    // None for a date or time that does not exist.
    static std::optional<DateTime> FromParts(const Parts& parts,
                                             DateTimeKind kind = DateTimeKind::Unspecified);
    static std::optional<DateTime> FromUnixMilliseconds(std::int64_t ms);
    // A moment of the system clock, in universal time; none outside the range.
    static std::optional<DateTime> FromTimePoint(std::chrono::system_clock::time_point time);

    // ISO 8601: date, T, time to the second, an optional fraction of up to seven digits and an optional
    // zone (Z, +hh:mm or +hhmm). A moment with an offset is turned into universal time.
    static std::optional<DateTime> Parse(std::string_view text);
    // yyyy-MM-ddTHH:mm:ss, the fraction without trailing zeros when not zero, and Z for universal time.
    std::string ToString() const;

    constexpr std::int64_t Ticks() const { return ticks; }
    constexpr DateTimeKind Kind() const { return kind; }
    Parts ToParts() const;
    constexpr std::int64_t ToUnixMilliseconds() const {
        return (ticks - UnixEpochTicks) / TimeSpan::TicksPerMillisecond;
    }
    // The same moment on the system clock, reading an unzoned moment as universal time.
    std::chrono::system_clock::time_point ToTimePoint() const;

    // None when the result leaves the range.
    std::optional<DateTime> Add(TimeSpan span) const;
    constexpr TimeSpan operator-(const DateTime& other) const {
        return TimeSpan::FromTicks(ticks - other.ticks);
    }

    constexpr bool operator==(const DateTime& other) const { return ticks == other.ticks; }
    constexpr auto operator<=>(const DateTime& other) const { return ticks <=> other.ticks; }

private:
    constexpr DateTime(std::int64_t ticks, DateTimeKind kind) : ticks(ticks), kind(kind) {}
    std::int64_t ticks = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;
};

}  // namespace VantrelLab::Nivorn
