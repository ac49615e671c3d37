#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "backend/records/Json.h"
#include "data/DataVersion.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/storage/Preferences.h"

namespace Quornix::Data {

// A game-data table kept in the stored preferences: its JSON text under the data key and the version it
// was fetched for under the data key followed by "Version".
class VersionedCache {
public:
    static constexpr std::string_view VERSION = "Version";

    static std::string VersionKey(std::string_view dataKey) {
        return std::string(dataKey) + std::string(VERSION);
    }
    static bool HasData(std::string_view dataKey) { return Engine::Preferences::Current().HasKey(dataKey); }
    static bool HasVersion(std::string_view dataKey) {
        return Engine::Preferences::Current().HasKey(VersionKey(dataKey));
    }

    // The stored version; none when missing or not a version (logged), which callers read as older.
    static std::optional<DataVersion> StoredVersion(std::string_view dataKey);

    // The stored table. `ok` is false when the text is not a JSON array of T: the entry is then a cache
    // miss (logged) and stays stored until a download replaces it. null reads as none.
    template <class T>
    static std::shared_ptr<const VantrelLab::Nivorn::RecordList<T>> Read(std::string_view dataKey, bool& ok) {
        const std::string text = Engine::Preferences::Current().GetString(dataKey);
        auto read = VantrelLab::Nivorn::ReadJson<VantrelLab::Nivorn::RecordList<T>>(text);
        ok = read.Ok();
        if (!ok) {
            Engine::Log::Error("[Data] The cached table \"" + std::string(dataKey) +
                               "\" cannot be read, it will be downloaded again: " + read.error->ToString());
            return nullptr;
        }
        if (!read.value) return nullptr;
        return std::make_shared<const VantrelLab::Nivorn::RecordList<T>>(std::move(*read.value));
    }

    // Writes the table (null when none) and its version, then flushes the preferences.
    template <class T>
    static void Save(std::string_view dataKey,
                     const std::shared_ptr<const VantrelLab::Nivorn::RecordList<T>>& data,
                     const DataVersion& version) {
        WriteText(dataKey, data ? VantrelLab::Nivorn::WriteJson(*data) : std::string("null"), version);
    }

private:
    static void WriteText(std::string_view dataKey, const std::string& json, const DataVersion& version);
};

}  // namespace Quornix::Data
