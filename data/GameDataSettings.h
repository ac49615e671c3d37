#pragma once
#include <string>
#include <string_view>

#include "backend/client/ServerSettings.h"
#include "platform/engine/Application.h"

namespace Quornix::Data {

// Addresses the start-up uses, one set per application: the backend's base address and the app's
// store page. The client executable sets them from its command line.
struct GameDataSettings {
    static constexpr std::string_view DefaultStoreURL =
        "https://play.google.com/store/apps/details?id=com.vantrellab.quornix";

    std::string serverURL{VantrelLab::Nivorn::Client::ServerSettings::kDefaultServerURL};
    std::string storeURL{DefaultStoreURL};

    static GameDataSettings& Current() { return Engine::AppStatic<GameDataSettings>::Get(); }
};

}  // namespace Quornix::Data
