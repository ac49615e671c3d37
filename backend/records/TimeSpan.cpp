/*
 * Converts durations between text and a signed count of 100-nanosecond ticks. Parse reads left to
 * right through a TextScanner and gives none at the first mismatch; ToString splits the magnitude
 * back into days, hours, minutes, seconds and fraction.
 */
#include "backend/records/TimeSpan.h"

#include <cstdio>
#include <limits>

#include "backend/records/TextScanner.h"

namespace VantrelLab::Nivorn {

std::optional<TimeSpan> TimeSpan::Parse(std::string_view text) {
    TextScanner scan(text);
    const bool negative = scan.Take('-');
    // Either "d." before the hours or the hours directly: read the first number and see what follows.
    std::int64_t first = 0;
    // The most whole days that fit the tick range, 10675199, which is why eight digits are enough
    // for the first number.
    constexpr std::int64_t maxDays = std::numeric_limits<std::int64_t>::max() / TicksPerDay;
    if (!scan.Number(8, maxDays, first)) return std::nullopt;
    std::int64_t days = 0;
    std::int64_t hours = first;
    // In "1.02:03:04" the 1 becomes days and 02 is read as hours; in "02:03:04" no point follows,
    // so the first number stays as hours.
    if (scan.Take('.')) {
        days = first;
        if (!scan.Number(2, 23, hours)) return std::nullopt;
    }
    int minutes = 0, seconds = 0;
    // The hour check matters for the form without days, where the first number was limited just by
    // maxDays: "24:00:00" is refused here.
    if (hours > 23 || !scan.Take(':') || !scan.Digits(2, minutes) || minutes > 59 || !scan.Take(':') ||
        !scan.Digits(2, seconds) || seconds > 59) {
        return std::nullopt;
    }
    std::int64_t fraction = 0;
    if (scan.Take('.') && !scan.FractionTicks(fraction)) return std::nullopt;
    if (!scan.AtEnd()) return std::nullopt;
    const std::int64_t rest =
        hours * TicksPerHour + minutes * TicksPerMinute + seconds * TicksPerSecond + fraction;
    // Subtracting before dividing tests the limit without computing a product that could overflow.
    if (days > (std::numeric_limits<std::int64_t>::max() - rest) / TicksPerDay) return std::nullopt;
    const std::int64_t total = days * TicksPerDay + rest;
    return TimeSpan(negative ? -total : total);
}

std::string TimeSpan::ToString() const {
    // The magnitude of the smallest tick count does not fit a signed value, so work unsigned.
    const bool negative = ticks < 0;
    // Adding 1 before negating keeps the smallest value in range; the last 1 is added back
    // unsigned.
    const std::uint64_t magnitude =
        negative ? static_cast<std::uint64_t>(-(ticks + 1)) + 1 : static_cast<std::uint64_t>(ticks);
    const std::uint64_t day = static_cast<std::uint64_t>(TicksPerDay);
    const std::uint64_t days = magnitude / day;
    std::uint64_t rest = magnitude % day;
    const auto hours = rest / TicksPerHour;
    rest %= TicksPerHour;
    const auto minutes = rest / TicksPerMinute;
    rest %= TicksPerMinute;
    const auto seconds = rest / TicksPerSecond;
    const auto fraction = rest % TicksPerSecond;

    char buffer[64];
    int length = 0;
    if (negative) buffer[length++] = '-';
    if (days != 0)
        length += std::snprintf(buffer + length, sizeof buffer - length, "%llu.", (unsigned long long)days);
    length +=
        std::snprintf(buffer + length, sizeof buffer - length, "%02llu:%02llu:%02llu",
                      (unsigned long long)hours, (unsigned long long)minutes, (unsigned long long)seconds);
    // Padding to seven digits keeps the place value: 5 ticks print as ".0000005".
    if (fraction != 0)
        std::snprintf(buffer + length, sizeof buffer - length, ".%07llu", (unsigned long long)fraction);
    return buffer;
}

}  // namespace VantrelLab::Nivorn
