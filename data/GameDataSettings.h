#pragma once
#include <string>
#include <string_view>

#include "platform/engine/core/Application.h"

namespace Quornix::Data {

// The app's store page, one per application (the backend's address is a start-up setting).
struct GameDataSettings {
    static constexpr std::string_view DefaultStoreURL =
        "https://play.google.com/store/apps/details?id=com.vantrellab.quornix";

    std::string storeURL{DefaultStoreURL};

    static GameDataSettings& Current() { return Engine::AppStatic<GameDataSettings>::Get(); }
};

}  // namespace Quornix::Data
