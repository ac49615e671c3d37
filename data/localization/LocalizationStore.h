#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "data/DataVersion.h"
#include "platform/engine/core/Task.h"

namespace Quornix::Data {

// The downloaded copy of the interface texts: the file "SavedLocalization.csv" in the persistent data
// folder and its version under "SavedLocalizationVersion". Shared by the start-up check and the
// after-battle check.
class LocalizationStore {
public:
    static constexpr std::string_view FileName = "SavedLocalization.csv";
    static constexpr std::string_view VersionKey = "SavedLocalizationVersion";
    static constexpr std::string_view LocalizationFullName =
        "VantrelLab.Nivorn.Localization.LocalizationItemModel";

    static std::string SavedPath();
    // Both the version key and the file exist.
    static bool HasSaved();
    // The saved version; none (logged) when it is not a version, which counts as older.
    static std::optional<DataVersion> SavedVersion();
    // Loads the saved file into the text table; false (logged) when it cannot be read or is no table.
    static bool UseSavedLocalization();

    // Uses the saved copy when it is at least `serverVersion`, else downloads. False only when a download
    // was needed and its request failed; the texts, the file and the saved version then stay as they were.
    static Engine::Task<bool> Refresh(DataVersion serverVersion, bool logSavedPath);
    // Downloads the texts, saves them with `serverVersion` and loads them; false when the request failed.
    // A reply that is no table is logged and changes nothing, but counts as done: the texts in use stay
    // and the caller goes on.
    static Engine::Task<bool> LoadSaveUseLocalization(DataVersion serverVersion);
};

}  // namespace Quornix::Data
