#pragma once
#include <string>
#include <string_view>

#include "data/localization/BuiltInTextsVersion.h"
#include "platform/engine/core/Component.h"

namespace Quornix::Menu {

// The start scene's language component: the version of the interface texts built into the app, and the
// interface language of the first start (the device's language when the texts know it).
class StartLanguage : public Engine::Component {
public:
    std::string _version;
    std::string defaultLanguage = "English";

    static Data::DataVersion localizationVersion() { return Data::BuiltInTextsVersion::Get(); }
    static void SetLocalizationVersion(Data::DataVersion version) { Data::BuiltInTextsVersion::Set(version); }
    // A text that is not a version is logged and read as 0.0.
    static void SetLocalizationVersionText(std::string_view text) {
        SetLocalizationVersion(Data::DataVersion::ParseOrZero(text, "The built-in text version"));
    }
    // The stored language, or else the device's (Ukrainian and Belarusian read as Russian) when the
    // texts know it, or else `fallback`; a choice made here is stored.
    static void ChooseLanguage(const std::string& deviceLanguage, const std::string& fallback);

protected:
    void Awake() override;
    bool WantsFrameCalls() const override { return false; }
};

}  // namespace Quornix::Menu
