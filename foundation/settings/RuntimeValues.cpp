/*
 * Fills three shared objects, the layer masks, cached texts and local settings, in one synchronous
 * start-up step. The accessors reach them through AppStatic and not through the step, so readers
 * need no step instance, but until ProcessStep has run they see only the defaults. Setting changes
 * update memory and the preferences together, and loading checks stored values before using them.
 */
#include "foundation/settings/RuntimeValues.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/engine/core/Application.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/storage/Preferences.h"
#include "platform/ui/Localization.h"

namespace Quornix::Foundation {

using Engine::LayerMask;

void RuntimeLayers::Init() {
    Terrain = LayerMask::GetMask({"Terrain"});
    Bittable = LayerMask::GetMask({"Bittable"});
    Player = LayerMask::GetMask({"Player"});
    UILayer = LayerMask::GetMask({"UI"});
    TerrainBittable = LayerMask::GetMask({"Bittable", "Terrain"});
    // The arena's creatures stand on their own layer; whatever looks for heroes this way finds them too.
    BittablePlayer = LayerMask::GetMask({"Bittable", "Player", "Mob"});
    // "VecticalObject" is spelled alike in the four masks that use it; changing it in one alone
    // would make that mask look up another layer name.
    TerrainBittableVertical = LayerMask::GetMask({"Bittable", "Terrain", "VecticalObject"});
    TerrainBittableVerticalPlayer =
        LayerMask::GetMask({"Bittable", "Terrain", "VecticalObject", "Player", "Mob"});
    TerrainVerticalWater = LayerMask::GetMask({"Terrain", "VecticalObject", "Water"});
    BittableVerticalPlayer = LayerMask::GetMask({"Bittable", "VecticalObject", "Player", "Mob"});
    RespawnUI = LayerMask::NameToLayer("RespawnUI");
}

// These are copies, so a later change in the localization table shows here only after another
// call.
void GeneralLocalization::InitLocalization() {
    NotEnoughGold = UI::Localization::Get(NOT_ENOUGH_GOLD_KEY);
    NotEnoughGems = UI::Localization::Get(NOT_ENOUGH_GEMS_KEY);
    RestoreOldPurchase = UI::Localization::Get(RESTORE_OLD_PURCHASE);
}

namespace {
Engine::Preferences& Prefs() {
    return Engine::Preferences::Current();
}

// The text form of a bool as stored; a stored value that is neither keeps the default.
bool ReadBoolText(std::string_view key, bool defaultValue) {
    if (!Prefs().HasKey(key)) return defaultValue;
    std::string text = Prefs().GetString(key, "");
    // Lower-casing accepts "True", "TRUE" and "true" alike. The cast to unsigned char is needed
    // because tolower is undefined for negative char values.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (text == "true") return true;
    if (text == "false") return false;
    Engine::Log::Error("[Settings] Stored value of '" + std::string(key) +
                       "' is not True or False; using the default");
    return defaultValue;
}

float ReadFloat(std::string_view key, float defaultValue) {
    if (!Prefs().HasKey(key)) return defaultValue;
    const float v = Prefs().GetFloat(key, defaultValue);
    // NaN has to be stopped here: std::max in InitAllSettings would return it unchanged, since
    // every comparison with NaN is false.
    if (!std::isfinite(v)) {
        Engine::Log::Error("[Settings] Stored value of '" + std::string(key) +
                           "' is not a number; using the default");
        return defaultValue;
    }
    return v;
}
}  // namespace

void GameSettings::InitAllSettings() {
    NoBloodMode = ReadBoolText(NoBloodModeKey, true);
    // The minimum is applied again on load because the setter stores the raw value: 0.05 in the
    // preferences becomes 0.1 here.
    ControlSensitivity =
        std::max(ReadFloat(ControlSensitivityKey, DefaultControlSensitivity), MinControlSensitivity);
    MusicVolume = ReadFloat(MusicVolumeKey, 0);
    SoundsVolume = ReadFloat(SoundsVolumeKey, 0);
}

void GameSettings::SetNoBloodMode(bool value) {
    NoBloodMode = value;
    // Written as text, not as an integer, because ReadBoolText reads it back as text.
    Prefs().SetString(NoBloodModeKey, value ? "True" : "False");
}

void GameSettings::SetControlSensitivity(float value) {
    // Written as "value >= minimum" so that NaN, which fails the test, also ends up at the
    // minimum.
    ControlSensitivity = value >= MinControlSensitivity ? value : MinControlSensitivity;
    Prefs().SetFloat(ControlSensitivityKey, value);
}

void GameSettings::SetMusicVolume(float value) {
    MusicVolume = value;
    Prefs().SetFloat(MusicVolumeKey, value);
}

void GameSettings::SetSoundsVolume(float value) {
    SoundsVolume = value;
    Prefs().SetFloat(SoundsVolumeKey, value);
}

RuntimeLayers& RuntimeValues::Layers() {
    return Engine::AppStatic<RuntimeLayers>::Get();
}
GeneralLocalization& RuntimeValues::GeneralTexts() {
    return Engine::AppStatic<GeneralLocalization>::Get();
}
GameSettings& RuntimeValues::Settings() {
    return Engine::AppStatic<GameSettings>::Get();
}

// All work ends inside this call, so the runner finds SUCCESS on its next look and never sees
// IN_PROGRESS.
void RuntimeValues::ProcessStep() {
    state = State::IN_PROGRESS;
    Layers().Init();
    GeneralTexts().InitLocalization();
    Settings().InitAllSettings();
    state = State::SUCCESS;
}

}  // namespace Quornix::Foundation
