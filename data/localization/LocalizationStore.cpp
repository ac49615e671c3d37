/*
 * Keeps the interface texts on the device in step with the server's version. Refresh first tries
 * the saved copy and turns to LoadSaveUseLocalization when that copy is missing, older or
 * unusable. The file and the version key in the preferences belong together: HasSaved asks for
 * both, and the key is written only after the file. Both routes end in
 * LocalizationCsv::LoadIntoTable, which fills the shared text table.
 */
#include "data/localization/LocalizationStore.h"

#include "backend/client/CallResult.h"
#include "backend/client/ServerAPI.h"
#include "data/localization/LocalizationCsv.h"
#include "platform/engine/core/FileStore.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/storage/Preferences.h"

namespace Quornix::Data {

namespace Nv = VantrelLab::Nivorn;

// Used here for log lines only; reads and writes go through FileStore with the bare file name.
std::string LocalizationStore::SavedPath() {
    return Engine::FileStore::Current().PersistentDataPath().string() + "/" + std::string(FileName);
}

bool LocalizationStore::HasSaved() {
    return Engine::Preferences::Current().HasKey(VersionKey) && Engine::FileStore::Current().Exists(FileName);
}

std::optional<DataVersion> LocalizationStore::SavedVersion() {
    const std::string text = Engine::Preferences::Current().GetString(VersionKey);
    auto version = DataVersion::Parse(text);
    if (!version)
        Engine::Log::Error("[Localization] The saved text version is not a version: \"" + text +
                           "\"; the texts will be downloaded again");
    return version;
}

bool LocalizationStore::UseSavedLocalization() {
    const auto text = Engine::FileStore::Current().ReadAllText(FileName);
    if (!text) {
        Engine::Log::Error("[Localization] The saved texts cannot be read: " + SavedPath());
        return false;
    }
    return LocalizationCsv::LoadIntoTable(*text);
}

Engine::Task<bool> LocalizationStore::Refresh(DataVersion serverVersion, bool logSavedPath) {
    if (HasSaved()) {
        const auto saved = SavedVersion();
        Engine::Log::Info("LOCALIZATION: Saved ver. " +
                          (saved ? saved->ToString() : Engine::Preferences::Current().GetString(VersionKey)));
        if (logSavedPath) Engine::Log::Info("LOCALIZATION: Saved at: " + SavedPath());
        // An equal version is enough to skip the download. A saved version that does not parse
        // takes the other branch, as an older one does.
        if (saved && *saved >= serverVersion) {
            Engine::Log::Info("LOCALIZATION: сохраненная версия такая же или новее серверной");
            // A copy that cannot be read or is no table falls through to the download below, even
            // though its version is recent enough.
            if (UseSavedLocalization()) co_return true;
        } else {
            Engine::Log::Info("LOCALIZATION: сохраненная версия тоже меньше чем серверная");
        }
    } else {
        Engine::Log::Info(
            "LOCALIZATION: нету ключа в версии локализации в префах или нету самого сохраненного файла "
            "локализации");
    }
    const bool downloaded = co_await LoadSaveUseLocalization(serverVersion);
    co_return downloaded;
}

Engine::Task<bool> LocalizationStore::LoadSaveUseLocalization(DataVersion serverVersion) {
    Engine::Log::Info("LOCALIZATION: загрузка локализации с сервера");
    Engine::Log::Info(SavedPath());
    const auto reply = co_await Nv::Client::SendAndWait(
        {"[Data] "}, [] { return Nv::Client::ServerAPI::Localization().GetFullCsvAsync(); });
    if (!reply.Ok()) {
        Engine::Log::Error("[Localization] The texts could not be downloaded: " + reply.FailureText());
        co_return false;
    }
    // The request is done, so start-up goes on whatever the reply holds; a reply that is no table
    // (or no reply body at all) must not replace the saved copy, and the texts in use stay.
    const std::string csv = reply.Data().value_or(std::string());
    // Checked before the write, because WriteAllText would replace a good saved file with the bad
    // reply.
    if (!LocalizationCsv::ParseTable(csv)) {
        Engine::Log::Error(
            "[Localization] The downloaded texts are not a table; the saved copy and the texts in use stay");
        co_return true;
    }
    const bool kept = Engine::FileStore::Current().WriteAllText(FileName, csv);
    // The version is stored only once the file is written. Set earlier, it could mark old texts as
    // new, and the next Refresh would accept them without a download.
    if (kept) {
        auto& prefs = Engine::Preferences::Current();
        prefs.SetString(VersionKey, serverVersion.ToString());
        prefs.Save();
    } else {
        Engine::Log::Error("[Localization] The texts could not be saved to " + SavedPath() +
                           "; they are used for this run only");
    }
    // After a failed write the saved file is not consulted, since it may still hold the former
    // texts. The reply in memory is loaded then, and also when the fresh file cannot be read back.
    if (!kept || !UseSavedLocalization()) LocalizationCsv::LoadIntoTable(csv);
    co_return true;
}

}  // namespace Quornix::Data
