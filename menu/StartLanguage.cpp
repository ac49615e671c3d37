/*
 * Settles the interface language at start: a stored choice wins, otherwise one is derived from the
 * device's language, stored and applied. Awake first sets the text version if one is given.
 */
#include "menu/StartLanguage.h"

#include <algorithm>

#include "foundation/settings/PlayerPrefsController.h"
#include "platform/engine/core/AppServices.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/storage/Preferences.h"
#include "platform/ui/Localization.h"

namespace Quornix::Menu {

void StartLanguage::Awake() {
    if (!_version.empty()) SetLocalizationVersionText(_version);
    ChooseLanguage(Engine::Application::Require().Services().DeviceLanguage(), defaultLanguage);
}

void StartLanguage::ChooseLanguage(const std::string& deviceLanguage, const std::string& fallback) {
    Engine::Preferences& prefs = Engine::Preferences::Current();
    const std::string_view key = Foundation::PlayerPrefsController::LANGUAGE;
    // The stored value is applied as it is, without the check against the known languages.
    if (prefs.HasKey(key)) {
        UI::Localization::SetLanguage(prefs.GetString(key));
        return;
    }
    std::string language = deviceLanguage;
    if (language == "Ukrainian" || language == "Belarusian") language = "Russian";
    const auto known = UI::Localization::KnownLanguages();
    // "Belarusian" has become "Russian" by now, and that too gives way to the fallback if the
    // texts lack it.
    if (std::find(known.begin(), known.end(), language) == known.end()) language = fallback;
    prefs.SetString(key, language);
    prefs.Save();
    UI::Localization::SetLanguage(language);
}

}  // namespace Quornix::Menu
