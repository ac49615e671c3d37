#pragma once
#include <string>
#include <vector>

#include "data/DataVersion.h"
#include "data/ServerData.h"
#include "foundation/loading/LoadingVisualProgress.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"

namespace Quornix::Data {

// The one component of the scene "ServerDataVersionCheck" after a battle: when the backend's Root data
// version rose since the last list, refreshes the changed tables and the interface texts, then opens the
// main menu. Failures never stop it; the main menu opens in every case.
class ServerDataVersionController : public Engine::Component {
public:
    static constexpr int MainMenuScene = 2;
    static constexpr float ProgressDuration = 20;

    Engine::Ref<Foundation::LoadingVisualProgress> loadingVisualProgress;

    Engine::Routine VersionCheck();
    const std::vector<std::string>& CheckList() const { return _checkList; }

protected:
    void Start() override;

private:
    template <class T>
    Engine::Routine CheckTable(const ServerData::Versions& newList);
    Engine::Routine CheckTexts(const ServerData::Versions& newList);
    static DataVersion EntryVersion(const ServerData::Versions* list, const std::string& fullName);
    static void LoadMainMenu();

    std::vector<std::string> _checkList;
};

}  // namespace Quornix::Data
