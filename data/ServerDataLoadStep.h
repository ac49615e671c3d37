#pragma once
#include <memory>
#include <string>

#include "data/DataVersion.h"
#include "data/ServerData.h"
#include "data/ServerTables.h"
#include "foundation/start/GameStartStep.h"
#include "platform/engine/core/Task.h"

namespace Quornix::Data {

// Start-up step: fills ServerData through three chains that run side by side: the catalogue chain (on
// the global host), the constants chain and the tables chain (both on this step). Only the tables chain
// fails the step. A new attempt stops the chains of the previous one, so the state is the attempt's own.
class ServerDataLoadStep : public Foundation::GameStartStep {
public:
    ServerDataLoadStep() { ResetState(); }

    void ProcessStep() override;
    void ResetState() override { state = State::READY_TO_START; }
    const char* DisplayName() const override { return "Load Data From Server"; }

    // Uses the cached table when its version is current for `versionResponse`, else downloads it; false
    // when the download failed.
    template <class T>
    Engine::Task<bool> ServerToSavedCompare(std::shared_ptr<const ServerData::Versions> versionResponse,
                                            std::string dataName, std::string dataVersionName);

private:
    Engine::Routine Load();
    Engine::Routine WaitForLoad();
    Engine::Routine LoadConstantsFormServer();
    // The tables chain; fails the step at once and gives false when one of its requests fails.
    Engine::Task<bool> LoadData();
    bool FailOnTables();
};

template <class T>
Engine::Task<bool> ServerDataLoadStep::ServerToSavedCompare(
    std::shared_ptr<const ServerData::Versions> versionResponse, std::string dataName,
    std::string dataVersionName) {
    const std::string quoted = "\"" + dataName + "\"";
    const DataVersion serverVersion = ServerData::VersionIn(versionResponse.get(), T::FullName);
    auto& prefs = Engine::Preferences::Current();
    const bool hasVersion = prefs.HasKey(dataVersionName);
    const bool hasData = prefs.HasKey(dataName);
    if (!hasVersion || !hasData) {
        Engine::Log::Info("+++++++++++++" + quoted);
        if (!hasVersion) Engine::Log::Info("+++++++++++++NO_PrefVersionKey");
        if (!hasData) Engine::Log::Info("+++++++++++++NO_PrefsDataExist");
        Engine::Log::Info("+++++++++++++Load " + quoted + " From Server");
    } else {
        const auto stored = VersionedCache::StoredVersion(dataName);
        const std::string storedText = stored ? stored->ToString() : prefs.GetString(dataVersionName);
        if (stored && *stored >= serverVersion) {
            Engine::Log::Info("+++++++++++++Load " + quoted + " From Prefs file. Ver. " + storedText);
            bool readable = false;
            auto table = VersionedCache::Read<T>(dataName, readable);
            if (readable) {
                ServerTable<T>::Set(std::move(table));
                co_return true;
            }
        } else {
            Engine::Log::Info("+++++++++++++" + dataName + " Prefs ver: " + storedText +
                              "Server ver: " + serverVersion.ToString());
        }
        Engine::Log::Info("Load " + quoted + " From Server");
    }
    const bool downloaded = co_await DownloadTable<T>(dataName, serverVersion);
    if (!downloaded) co_return false;
    Engine::Log::Info("+++++++++++++Prefs Save Ver: " + serverVersion.ToString());
    co_return true;
}

}  // namespace Quornix::Data
