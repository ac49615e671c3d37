/*
 * Converts versions between the backend's value, dotted text and the game's own four-part form.
 * Text needs two to four numeric parts; parts not given are marked Undefined and left out again
 * when the version is written as text.
 */
#include "data/DataVersion.h"

#include <charconv>
#include <vector>

#include "platform/engine/core/Log.h"

namespace Quornix::Data {

DataVersion DataVersion::From(const VantrelLab::Nivorn::VersionValue& value) {
    return DataVersion(value.Major(), value.Minor(), value.Build(), value.Revision());
}

std::optional<DataVersion> DataVersion::Parse(std::string_view text) {
    std::vector<std::int32_t> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('.', start);
        const std::string_view part = text.substr(start, end == std::string_view::npos ? end : end - start);
        // An empty part rejects "", "1." and "1..2". Nine digits reach at most 999999999, which
        // fits 32 bits, so the conversion below cannot overflow.
        if (part.empty() || part.size() > 9) return std::nullopt;
        for (char c : part)
            if (c < '0' || c > '9') return std::nullopt;
        std::int32_t value = 0;
        std::from_chars(part.data(), part.data() + part.size(), value);
        parts.push_back(value);
        if (parts.size() > 4) return std::nullopt;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    if (parts.size() < 2) return std::nullopt;
    parts.resize(4, Undefined);
    return DataVersion(parts[0], parts[1], parts[2], parts[3]);
}

DataVersion DataVersion::ParseOrZero(std::string_view text, std::string_view what) {
    if (auto parsed = Parse(text)) return *parsed;
    Engine::Log::Error("[Data] " + std::string(what) + " is not a version: \"" + std::string(text) +
                       "\"; taken as 0.0");
    return Zero();
}

std::string DataVersion::ToString() const {
    // Appended in place: prepending to a temporary trips a false GCC 12 -O3 overflow warning.
    std::string text = std::to_string(major);
    text += '.';
    text += std::to_string(minor);
    // Stops at the first undefined part, so a revision is never written without a build.
    for (const std::int32_t part : {build, revision}) {
        if (part == Undefined) break;
        text += '.';
        text += std::to_string(part);
    }
    return text;
}

}  // namespace Quornix::Data
