#pragma once
#include "data/DataVersion.h"
#include "platform/engine/core/Application.h"

namespace Quornix::Data {

// The version of the interface texts built into the app. The start scene's language component sets it;
// the text checks compare the server's version with it.
struct BuiltInTextsVersion {
    static DataVersion Get() { return Engine::AppStatic<Slot>::Get().version; }
    static void Set(DataVersion version) { Engine::AppStatic<Slot>::Get().version = version; }

private:
    struct Slot {
        DataVersion version = DataVersion::Zero();
    };
};

}  // namespace Quornix::Data
