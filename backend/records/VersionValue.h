#pragma once
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace VantrelLab::Nivorn {

// A four-part version (major, minor, build, revision), each part 0 or more; compared part by part.
class VersionValue {
public:
    constexpr VersionValue() = default;
    // None when a part is negative.
    static constexpr std::optional<VersionValue> Make(std::int32_t major, std::int32_t minor,
                                                      std::int32_t build, std::int32_t revision) {
        if (major < 0 || minor < 0 || build < 0 || revision < 0) return std::nullopt;
        return VersionValue(major, minor, build, revision);
    }
    // Two to four decimal parts joined by points; missing parts are 0.
    static std::optional<VersionValue> Parse(std::string_view text);

    constexpr std::int32_t Major() const { return major; }
    constexpr std::int32_t Minor() const { return minor; }
    constexpr std::int32_t Build() const { return build; }
    constexpr std::int32_t Revision() const { return revision; }

    // The four parts in decimal joined by points (1.0.0.0).
    std::string ToString() const;

    constexpr auto operator<=>(const VersionValue&) const = default;

private:
    constexpr VersionValue(std::int32_t major, std::int32_t minor, std::int32_t build, std::int32_t revision)
        : major(major), minor(minor), build(build), revision(revision) {}
    std::int32_t major = 0;
    std::int32_t minor = 0;
    std::int32_t build = 0;
    std::int32_t revision = 0;
};

}  // namespace VantrelLab::Nivorn
