#pragma once
#include <memory>
#include <string>

#include "data/DataVersion.h"
#include "data/ServerData.h"
#include "data/ServerTables.h"
#include "foundation/start/GameStartStep.h"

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

    // Uses the cached table when its version is current for `versionResponse`, else downloads it.
    template <class T>
    Engine::Routine ServerToSavedCompare(std::shared_ptr<const ServerData::Versions> versionResponse,
                                         std::string dataName, std::string dataVersionName);

private:
    Engine::Routine WaitForLoad(int forAttempt);
    Engine::Routine LoadConstantsFormServer();
    Engine::Routine LoadData(int forAttempt);
    void FailAttempt(int forAttempt);
    void ChainEnded(int forAttempt);

    int attempt = 0;
    int chainsRunning = 0;
    bool compareFailed = false;
};

template <class T>
Engine::Routine ServerDataLoadStep::ServerToSavedCompare(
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
                co_return;
            }
        } else {
            Engine::Log::Info("+++++++++++++" + dataName + " Prefs ver: " + storedText +
                              "Server ver: " + serverVersion.ToString());
        }
        Engine::Log::Info("Load " + quoted + " From Server");
    }
    bool succeeded = false;
    co_await DownloadTable<T>(dataName, serverVersion, succeeded);
    if (!succeeded) {
        compareFailed = true;
        co_return;
    }
    Engine::Log::Info("+++++++++++++Prefs Save Ver: " + serverVersion.ToString());
}

}  // namespace Quornix::Data
