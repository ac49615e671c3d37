/*
 * Writes the tutorial's progress to the preferences and saves at once; types other than Escort are
 * ignored.
 */
#include "education/EducationProgress.h"

#include <string>

#include "platform/engine/storage/Preferences.h"

namespace Quornix::Education {

void EducationProgress::EducationStageComplete(EducationProgressTypeEnum type, int stage) {
    if (type != EducationProgressTypeEnum::Escort) return;
    Engine::Preferences& prefs = Engine::Preferences::Current();
    // The value is replaced without comparison, so a lower stage reported later overwrites a
    // higher one, and even the full-completion mark.
    prefs.SetInt(std::string(_escortProgress), stage);
    prefs.Save();
}

void EducationProgress::EducationFullComplete(EducationProgressTypeEnum type) {
    if (type != EducationProgressTypeEnum::Escort) return;
    Engine::Preferences& prefs = Engine::Preferences::Current();
    prefs.SetInt(std::string(_escortProgress), FullComplete);
    prefs.SetInt(std::string(GameStartKey), 1);
    prefs.Save();
}

}  // namespace Quornix::Education
