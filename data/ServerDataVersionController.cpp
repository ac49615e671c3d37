/*
 * Compares a freshly fetched version list with the one held in ServerData and downloads what has
 * risen. VersionCheck looks at the Root version first, then runs the table checks and the text
 * check one after another. It replaces the held list only after them, because CheckTable still
 * reads the old versions from it. Both early exits and the normal end go through LoadMainMenu.
 */
#include "data/ServerDataVersionController.h"

#include "data/ServerTables.h"
#include "data/localization/BuiltInTextsVersion.h"
#include "data/localization/LocalizationStore.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/Scene.h"

namespace Quornix::Data {

namespace Nv = VantrelLab::Nivorn;

void ServerDataVersionController::Start() {
    // VersionCheck does not read this list but names its tables in its own calls, so a change to
    // the set of checked tables concerns both places.
    _checkList = {std::string(Nv::Tickets::TicketPriceModel::FullName),
                  std::string(Nv::Advertising::AdvertisingItemModel::FullName),
                  std::string(Nv::Progress::ProgressRankModel::FullName),
                  std::string(Nv::Progress::ProgressLevelModel::FullName),
                  std::string(Nv::Progress::ProgressTierModel::FullName),
                  std::string(Nv::Economics::EconomicsProductModel::FullName),
                  std::string(LocalizationStore::LocalizationFullName)};
    StartCoroutine(VersionCheck());
    if (auto* progress = loadingVisualProgress.Get()) progress->ShowBulletsProgressBar(ProgressDuration);
}

void ServerDataVersionController::LoadMainMenu() {
    Engine::Application::Require().Scenes().LoadScene(MainMenuScene);
}

DataVersion ServerDataVersionController::EntryVersion(const ServerData::Versions* list,
                                                      const std::string& fullName) {
    // A missing list or entry counts as version Zero, so an entry absent from both lists compares
    // as equal and causes no download.
    if (!list || !list->GetVersion(fullName)) {
        Engine::Log::Info("====================== " + fullName + " is null");
        return DataVersion::Zero();
    }
    return DataVersion::From(*list->GetVersion(fullName));
}

template <class T>
Engine::Routine ServerDataVersionController::CheckTable(const ServerData::Versions& newList) {
    const std::string fullName(T::FullName);
    const DataVersion server = EntryVersion(&newList, fullName);
    const DataVersion last = EntryVersion(ServerData::AllVersions().get(), fullName);
    // Logs the part after the last dot, so "A.B.Model" gives "Model". Without a dot rfind gives
    // npos, and npos + 1 wraps to 0, which logs the whole name.
    Engine::Log::Info(fullName.substr(fullName.rfind('.') + 1));
    if (!(last < server)) {
        Engine::Log::Info("-----Update not needed");
        co_return;
    }
    Engine::Log::Info(">>>>>Reload Data");
    co_await DownloadTable<T>(std::string(ServerTable<T>::Key), server);
}

Engine::Routine ServerDataVersionController::CheckTexts(const ServerData::Versions& newList) {
    const DataVersion server = EntryVersion(&newList, std::string(LocalizationStore::LocalizationFullName));
    EntryVersion(ServerData::AllVersions().get(), std::string(LocalizationStore::LocalizationFullName));
    // The texts are measured against the built-in version, not against the last list: an equal or
    // lower server version keeps the built-in texts, and a higher one starts a refresh.
    const DataVersion builtIn = BuiltInTextsVersion::Get();
    if (!(builtIn < server)) {
        Engine::Log::Info("LOCALIZATION: Using Build-In Localization (ver. " + builtIn.ToString() + ")");
        co_return;
    }
    Engine::Log::Info("LOCALIZATION: UPDATE NEED");
    Engine::Log::Info("LOCALIZATION: Server ver. " + server.ToString());
    Engine::Log::Info("LOCALIZATION: Duild-In ver. " + builtIn.ToString());
    co_await LocalizationStore::Refresh(server, false);
}

Engine::Routine ServerDataVersionController::VersionCheck() {
    const auto reply = co_await Nv::Client::SendAndWait(
        {"[Data] "}, [] { return Nv::Client::ServerAPI::Versions().GetAllVersions(); });
    if (!reply.Data() || !*reply.Data()) {
        Engine::Log::Error("[Data] The data-version list could not be loaded: " + reply.FailureText());
        LoadMainMenu();
        co_return;
    }
    // This owning copy lives as long as the coroutine, which the checks rely on: they take the
    // list by reference and suspend while they download.
    const std::shared_ptr<const ServerData::Versions> newList = *reply.Data();
    const auto lastList = ServerData::AllVersions();
    // Without an earlier list or Root the old version is Zero, so a new Root above Zero starts the
    // checks. An equal or lower Root skips them all, even if single entries differ.
    const auto lastRoot =
        lastList && lastList->Root ? DataVersion::From(*lastList->Root) : DataVersion::Zero();
    const auto newRoot = newList->Root ? DataVersion::From(*newList->Root) : DataVersion::Zero();
    if (!(lastRoot < newRoot)) {
        Engine::Log::Info("Root version not changed");
        LoadMainMenu();
        co_return;
    }
    co_await CheckTable<Nv::Tickets::TicketPriceModel>(*newList);
    co_await CheckTable<Nv::Advertising::AdvertisingItemModel>(*newList);
    co_await CheckTable<Nv::Progress::ProgressRankModel>(*newList);
    co_await CheckTable<Nv::Progress::ProgressLevelModel>(*newList);
    co_await CheckTable<Nv::Progress::ProgressTierModel>(*newList);
    co_await CheckTable<Nv::Economics::EconomicsProductModel>(*newList);
    co_await CheckTexts(*newList);
    ServerData::SetAllVersions(newList);
    LoadMainMenu();
}

}  // namespace Quornix::Data
