/*
 * Reads and writes versions as decimal text. ToString gives four parts each time, while Parse also
 * takes two or three.
 */
#include "backend/records/VersionValue.h"

#include <array>
#include <limits>

#include "backend/records/TextScanner.h"

namespace VantrelLab::Nivorn {

std::optional<VersionValue> VersionValue::Parse(std::string_view text) {
    TextScanner scan(text);
    std::array<std::int64_t, 4> parts{};
    std::size_t count = 0;
    do {
        // The count is tested first, so a fifth part, as in 1.2.3.4.5, is refused before it could
        // index past the array.
        if (count == parts.size() ||
            !scan.Number(10, std::numeric_limits<std::int32_t>::max(), parts[count])) {
            return std::nullopt;
        }
        ++count;
    } while (scan.Take('.'));
    // A lone 7 fails here, and 1.2 becomes 1.2.0.0.
    if (count < 2 || !scan.AtEnd()) return std::nullopt;
    return VersionValue(static_cast<std::int32_t>(parts[0]), static_cast<std::int32_t>(parts[1]),
                        static_cast<std::int32_t>(parts[2]), static_cast<std::int32_t>(parts[3]));
}

std::string VersionValue::ToString() const {
    return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(build) + "." +
           std::to_string(revision);
}

}  // namespace VantrelLab::Nivorn
