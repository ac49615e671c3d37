#pragma once
#include <string_view>

#include "data/localization/BuiltInTextsVersion.h"

namespace Quornix::Menu {

// The start scene's language component, so far only the version of the interface texts built into the
// app; the language choice joins it with the menu work.
class StartLanguage {
public:
    static Data::DataVersion localizationVersion() { return Data::BuiltInTextsVersion::Get(); }
    static void SetLocalizationVersion(Data::DataVersion version) { Data::BuiltInTextsVersion::Set(version); }
    // A text that is not a version is logged and read as 0.0.
    static void SetLocalizationVersionText(std::string_view text) {
        SetLocalizationVersion(Data::DataVersion::ParseOrZero(text, "The built-in text version"));
    }
};

}  // namespace Quornix::Menu
