#pragma once
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "backend/records/VersionValue.h"

namespace Quornix::Data {

// A data or app version of two to four whole-number parts; parts not given are undefined and count as
// -1, so 1.2 is lower than 1.2.0 and 0.0 lower than 0.0.0.0.
class DataVersion {
public:
    static constexpr std::int32_t Undefined = -1;

    constexpr DataVersion() = default;
    constexpr DataVersion(std::int32_t major, std::int32_t minor, std::int32_t build = Undefined,
                          std::int32_t revision = Undefined)
        : major(major), minor(minor), build(build), revision(revision) {}
    // All four parts of a backend version.
    static DataVersion From(const VantrelLab::Nivorn::VersionValue& value);
    // Two to four decimal parts joined by points; none for anything else.
    static std::optional<DataVersion> Parse(std::string_view text);
    // Parse, with an unparsable text logged under `what` and read as 0.0 (lower than any real version).
    static DataVersion ParseOrZero(std::string_view text, std::string_view what);

    // "No known version".
    static constexpr DataVersion Zero() { return DataVersion(0, 0); }

    constexpr std::int32_t Major() const { return major; }
    constexpr std::int32_t Minor() const { return minor; }
    constexpr std::int32_t Build() const { return build; }
    constexpr std::int32_t Revision() const { return revision; }

    // The defined parts joined by points.
    std::string ToString() const;

    constexpr auto operator<=>(const DataVersion&) const = default;

private:
    std::int32_t major = 0;
    std::int32_t minor = 0;
    std::int32_t build = Undefined;
    std::int32_t revision = Undefined;
};

}  // namespace Quornix::Data
