#include "foundation/util/VantrelDateTimeExtensions.h"

#include <cstdlib>

namespace Quornix::Foundation {

namespace {
// Two digits at least, a minus sign before them for a negative component.
std::string TwoDigits(std::int64_t v) {
    const std::string digits = std::to_string(std::llabs(v));
    std::string text = v < 0 ? "-" : "";
    if (digits.size() < 2) text += '0';
    text += digits;
    return text;
}
}  // namespace

std::string VantrelDateTimeExtensions::TimeSpanToString(TimeSpan timeSpan) {
    // Components truncate toward zero and share the span's sign.
    const std::int64_t total = std::chrono::duration_cast<std::chrono::seconds>(timeSpan).count();
    const std::int64_t days = total / 86400;
    const std::int64_t hours = (total / 3600) % 24;
    const std::int64_t minutes = (total / 60) % 60;
    const std::int64_t seconds = total % 60;
    std::string clock = TwoDigits(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(seconds);
    if (days <= 0) return clock;
    return std::to_string(days) + " DAYS " + clock;
}

}  // namespace Quornix::Foundation
