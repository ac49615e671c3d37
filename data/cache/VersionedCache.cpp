/*
 * Keeps a cached table and the version it was fetched for under two preference keys, written and
 * flushed together.
 */
#include "data/cache/VersionedCache.h"

namespace Quornix::Data {

std::optional<DataVersion> VersionedCache::StoredVersion(std::string_view dataKey) {
    auto& prefs = Engine::Preferences::Current();
    const std::string key = VersionKey(dataKey);
    // A missing entry is an ordinary cache miss and stays silent; only text that does not parse as
    // a version is logged.
    if (!prefs.HasKey(key)) return std::nullopt;
    const std::string text = prefs.GetString(key);
    auto version = DataVersion::Parse(text);
    if (!version)
        Engine::Log::Error("[Data] The stored version \"" + key + "\" is not a version: \"" + text +
                           "\"; the table will be downloaded again");
    return version;
}

void VersionedCache::WriteText(std::string_view dataKey, const std::string& json,
                               const DataVersion& version) {
    auto& prefs = Engine::Preferences::Current();
    // The single Save after both SetString calls covers the pair.
    prefs.SetString(dataKey, json);
    prefs.SetString(VersionKey(dataKey), version.ToString());
    prefs.Save();
}

}  // namespace Quornix::Data
