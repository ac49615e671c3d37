/*
 * Thin helpers over the engine's current preferences that fix how each kind of value is stored.
 * The setters write and then save at once, apart from CheckBoolInPrefs, which only seeds a value.
 * The getters test for the key first, so an absent key gives a fallback and not a stored zero.
 */
#include "foundation/settings/PlayerPrefsController.h"

#include "platform/engine/storage/Preferences.h"
#include "platform/ui/Localization.h"

namespace Quornix::Foundation {

namespace {
Engine::Preferences& Prefs() {
    return Engine::Preferences::Current();
}
}  // namespace

bool PlayerPrefsController::HasKey(std::string_view key) {
    return Prefs().HasKey(key);
}

void PlayerPrefsController::SetKey(std::string_view key) {
    Prefs().SetString(key, key);
    Prefs().Save();
}

void PlayerPrefsController::DeleteKey(std::string_view key) {
    Prefs().DeleteKey(key);
    Prefs().Save();
}

// The category is both key suffix and value: "Rifle" is stored as "Rifle" under "NewWepon_Rifle",
// so categories do not overwrite each other.
void PlayerPrefsController::SetNewWeapon(std::string_view category) {
    Prefs().SetString(std::string(NEW_WEAPON) + "_" + std::string(category), category);
    Prefs().Save();
}

void PlayerPrefsController::SetWeaponCanUpgrade(std::string_view category) {
    Prefs().SetString(std::string(UPGRADE_WEAPON) + "_" + std::string(category), category);
    Prefs().Save();
}

int PlayerPrefsController::GetLevel() {
    return Prefs().HasKey(LEVEL_UP) ? Prefs().GetInt(LEVEL_UP, -1) : -1;
}

void PlayerPrefsController::SetLevel(int lvl) {
    Prefs().SetInt(LEVEL_UP, lvl);
    Prefs().Save();
}

bool PlayerPrefsController::GetBoolFromPrefs(std::string_view key, bool defaultReturn) {
    if (!Prefs().HasKey(key)) return defaultReturn;
    // Matches SetBoolToPrefs: 1 reads as true, while -1 and 0 read as false.
    return Prefs().GetInt(key, 0) > 0;
}

void PlayerPrefsController::SetBoolToPrefs(std::string_view key, bool value) {
    Prefs().SetInt(key, value ? 1 : -1);
    Prefs().Save();
}

// An existing value, even the -1 of a stored false, is left alone.
void PlayerPrefsController::CheckBoolInPrefs(std::string_view key) {
    if (!Prefs().HasKey(key)) Prefs().SetInt(key, 1);
}

float PlayerPrefsController::GetFloatFromPrefs(std::string_view key, float defaultReturn) {
    return Prefs().HasKey(key) ? Prefs().GetFloat(key, defaultReturn) : defaultReturn;
}

void PlayerPrefsController::SetFloatToPrefs(std::string_view key, float value) {
    Prefs().SetFloat(key, value);
    Prefs().Save();
}

std::string PlayerPrefsController::NewChestInSlotKey(int slotIndex) {
    return UI::Localization::FormatText(NEW_CHEST_IN_N_SLOT, {std::to_string(slotIndex)});
}

}  // namespace Quornix::Foundation
