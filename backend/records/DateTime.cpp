/*
 * Converts moments between 100-nanosecond ticks counted from year 1, calendar parts, Unix
 * milliseconds, the system clock and ISO 8601 text. Calendar work goes through DaysFromCivil and
 * CivilFromDays, which count days from 1970 and are shifted by DaysBeforeUnixEpoch to match the
 * ticks. The private constructor checks nothing, so each factory tests the range before calling it
 * and returns none on failure. Parse builds on FromParts and FromTicks, and ToString on ToParts.
 */
#include "backend/records/DateTime.h"

#include <cstdio>

#include "backend/records/TextScanner.h"

namespace VantrelLab::Nivorn {

namespace {

// Days between 0001-01-01 and 1970-01-01.
constexpr std::int64_t DaysBeforeUnixEpoch = 719'162;

constexpr bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must be 1 to 12, as it indexes the array directly. FromParts tests the month before
// calling this and relies on short-circuit evaluation to do so.
constexpr int DaysInMonth(int year, int month) {
    constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// Days since 1970-01-01 of a proleptic Gregorian date (the civil-days algorithm).
constexpr std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day) {
    // Starts the year in March, so that a leap day falls at its end: 2000-02-29 counts as day 365
    // of year 1999.
    year -= month <= 2;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    // (153 * m + 2) / 5 gives the days before month m counted from March: 0 for March, 31 for
    // April, 61 for May.
    const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

constexpr void CivilFromDays(std::int64_t days, int& year, int& month, int& day) {
    days += 719468;
    // Division truncates toward zero, so a negative count is lowered first to round down to the
    // right 400-year era.
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
    // Takes out the leap days before dividing by 365. On 2000-02-29 dayOfEra is 146096, and
    // (146096 - 100 + 4 - 1) / 365 is 399; without the last term it would be 400, one year too
    // many.
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned mp = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February belong to the previous March-based year, so one is added back for them.
    year = static_cast<int>(static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2));
}

}  // namespace

std::optional<DateTime> DateTime::FromTicks(std::int64_t ticks, DateTimeKind kind) {
    if (ticks < 0 || ticks > MaxTicks) return std::nullopt;
    return DateTime(ticks, kind);
}

std::optional<DateTime> DateTime::FromParts(const Parts& p, DateTimeKind kind) {
    if (p.year < 1 || p.year > 9999 || p.month < 1 || p.month > 12 || p.day < 1 ||
        p.day > DaysInMonth(p.year, p.month) || p.hour < 0 || p.hour > 23 || p.minute < 0 || p.minute > 59 ||
        p.second < 0 || p.second > 59 || p.fractionTicks < 0 || p.fractionTicks >= TimeSpan::TicksPerSecond) {
        return std::nullopt;
    }
    // 1970-01-01 gives 0 + 719162 days, which times the ticks of a day is UnixEpochTicks.
    const std::int64_t days =
        DaysFromCivil(p.year, static_cast<unsigned>(p.month), static_cast<unsigned>(p.day)) +
        DaysBeforeUnixEpoch;
    return DateTime(days * TimeSpan::TicksPerDay + p.hour * TimeSpan::TicksPerHour +
                        p.minute * TimeSpan::TicksPerMinute + p.second * TimeSpan::TicksPerSecond +
                        p.fractionTicks,
                    kind);
}

std::optional<DateTime> DateTime::FromUnixMilliseconds(std::int64_t ms) {
    constexpr std::int64_t lowest = -UnixEpochTicks / TimeSpan::TicksPerMillisecond;
    constexpr std::int64_t highest = (MaxTicks - UnixEpochTicks) / TimeSpan::TicksPerMillisecond;
    // Tested before multiplying, so the product cannot overflow.
    if (ms < lowest || ms > highest) return std::nullopt;
    return DateTime(UnixEpochTicks + ms * TimeSpan::TicksPerMillisecond, DateTimeKind::Utc);
}

std::optional<DateTime> DateTime::FromTimePoint(std::chrono::system_clock::time_point time) {
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, TimeSpan::TicksPerSecond>>;
    // The cast truncates toward zero, dropping whatever is finer than a tick.
    const auto sinceEpoch = std::chrono::duration_cast<Ticks>(time.time_since_epoch()).count();
    if (sinceEpoch < -UnixEpochTicks || sinceEpoch > MaxTicks - UnixEpochTicks) return std::nullopt;
    return DateTime(UnixEpochTicks + sinceEpoch, DateTimeKind::Utc);
}

std::chrono::system_clock::time_point DateTime::ToTimePoint() const {
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, TimeSpan::TicksPerSecond>>;
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(Ticks(ticks - UnixEpochTicks)));
}

DateTime::Parts DateTime::ToParts() const {
    Parts parts;
    const std::int64_t days = ticks / TimeSpan::TicksPerDay;
    std::int64_t rest = ticks % TimeSpan::TicksPerDay;
    CivilFromDays(days - DaysBeforeUnixEpoch, parts.year, parts.month, parts.day);
    parts.hour = static_cast<int>(rest / TimeSpan::TicksPerHour);
    rest %= TimeSpan::TicksPerHour;
    parts.minute = static_cast<int>(rest / TimeSpan::TicksPerMinute);
    rest %= TimeSpan::TicksPerMinute;
    parts.second = static_cast<int>(rest / TimeSpan::TicksPerSecond);
    parts.fractionTicks = rest % TimeSpan::TicksPerSecond;
    return parts;
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
    TextScanner scan(text);
    Parts parts;
    if (!scan.Digits(4, parts.year) || !scan.Take('-') || !scan.Digits(2, parts.month) || !scan.Take('-') ||
        !scan.Digits(2, parts.day) || !scan.Take('T') || !scan.Digits(2, parts.hour) || !scan.Take(':') ||
        !scan.Digits(2, parts.minute) || !scan.Take(':') || !scan.Digits(2, parts.second)) {
        return std::nullopt;
    }
    // Without a dot the fraction stays 0; a dot with no valid fraction after it fails the whole
    // parse.
    if (scan.Take('.') && !scan.FractionTicks(parts.fractionTicks)) return std::nullopt;

    DateTimeKind kind = DateTimeKind::Unspecified;
    std::int64_t offsetTicks = 0;
    if (scan.Take('Z')) {
        kind = DateTimeKind::Utc;
    } else if (scan.Peek('+') || scan.Peek('-')) {
        int sign = 1;
        if (!scan.Take('+')) {
            scan.Take('-');
            sign = -1;
        }
        int hours = 0, minutes = 0;
        if (!scan.Digits(2, hours)) return std::nullopt;
        scan.Take(':');
        // The limit is on the total: 14:00 passes and 14:01 does not.
        if (!scan.Digits(2, minutes) || minutes > 59 || hours * 60 + minutes > 14 * 60) return std::nullopt;
        kind = DateTimeKind::Utc;
        offsetTicks = sign * (hours * TimeSpan::TicksPerHour + minutes * TimeSpan::TicksPerMinute);
    }
    if (!scan.AtEnd()) return std::nullopt;
    const auto local = FromParts(parts, kind);
    if (!local) return std::nullopt;
    // Local time minus offset is universal time: 2024-01-01T01:30:00+02:00 becomes
    // 2023-12-31T23:30:00Z. FromTicks checks the range again, since 0001-01-01T00:00:00+01:00
    // would fall before the first moment.
    return FromTicks(local->ticks - offsetTicks, kind);
}

std::string DateTime::ToString() const {
    const Parts p = ToParts();
    char buffer[48];
    int length = std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", p.year, p.month, p.day,
                               p.hour, p.minute, p.second);
    if (p.fractionTicks != 0) {
        char fraction[16];
        // Padding to seven digits keeps the place value: 50000 ticks become 0050000 and print as
        // .005. The trimming loop below stops because the fraction is not zero.
        std::snprintf(fraction, sizeof fraction, "%07lld", static_cast<long long>(p.fractionTicks));
        int digits = 7;
        while (fraction[digits - 1] == '0') --digits;
        length += std::snprintf(buffer + length, sizeof buffer - length, ".%.*s", digits, fraction);
    }
    if (kind == DateTimeKind::Utc) std::snprintf(buffer + length, sizeof buffer - length, "Z");
    return buffer;
}

std::optional<DateTime> DateTime::Add(TimeSpan span) const {
    const std::int64_t delta = span.Ticks();
    // Compares the room left before adding. Landing exactly on 0 or MaxTicks is allowed, and the
    // kind is kept.
    if ((delta > 0 && ticks > MaxTicks - delta) || (delta < 0 && ticks < -delta)) return std::nullopt;
    return DateTime(ticks + delta, kind);
}

}  // namespace VantrelLab::Nivorn
