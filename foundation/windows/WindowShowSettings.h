#pragma once
#include <any>

namespace Quornix::Foundation {

// What a window's static ShowWindow hands to the manager: any data, read back by the window's OnShow.
struct WindowShowSettings {
    std::any windowData;

    static const WindowShowSettings& settingsDefault() {
        static const WindowShowSettings empty;  // immutable
        return empty;
    }
};

}  // namespace Quornix::Foundation
