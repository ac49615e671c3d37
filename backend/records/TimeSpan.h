#pragma once
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace VantrelLab::Nivorn {

// A signed duration in ticks of 100 nanoseconds. The default is zero.
class TimeSpan {
public:
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;

    constexpr TimeSpan() = default;
    static constexpr TimeSpan FromTicks(std::int64_t ticks) { return TimeSpan(ticks); }
    static constexpr TimeSpan FromSeconds(std::int64_t seconds) { return TimeSpan(seconds * TicksPerSecond); }
    static constexpr TimeSpan FromMilliseconds(std::int64_t ms) { return TimeSpan(ms * TicksPerMillisecond); }

    // The form [-][d.]hh:mm:ss[.f] with hours 0-23, minutes and seconds 0-59 and one to seven fraction
    // digits; anything else (or a value beyond the tick range) gives none.
    static std::optional<TimeSpan> Parse(std::string_view text);
    // [-][d.]hh:mm:ss[.fffffff]: days only when not zero, the seven fraction digits only when not zero.
    std::string ToString() const;

    constexpr std::int64_t Ticks() const { return ticks; }
    constexpr double TotalSeconds() const { return static_cast<double>(ticks) / TicksPerSecond; }
    constexpr double TotalMilliseconds() const { return static_cast<double>(ticks) / TicksPerMillisecond; }

    constexpr TimeSpan operator+(TimeSpan other) const { return TimeSpan(ticks + other.ticks); }
    constexpr TimeSpan operator-(TimeSpan other) const { return TimeSpan(ticks - other.ticks); }
    constexpr TimeSpan operator-() const { return TimeSpan(-ticks); }
    constexpr auto operator<=>(const TimeSpan&) const = default;

private:
    constexpr explicit TimeSpan(std::int64_t ticks) : ticks(ticks) {}
    std::int64_t ticks = 0;
};

}  // namespace VantrelLab::Nivorn
