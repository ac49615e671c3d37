#pragma once
#include <string>
#include <string_view>

namespace Quornix::Foundation {

// The client's stored-preference helpers and key conventions over the engine's preferences.
// Every key of the client, with its owner:
//   "NoBloodMode" ("True"/"False"), "ControlSensitivity", "MusicVolume", "SoundsVolume" (floats, dB):
//       RuntimeValues::GameSettings
//   "AcceptPrivacyPolicy" (marker): the terms window; read by the privacy-policy step
//   "LevelUp" (int): SetLevel; read and deleted by the level-up check
//   "NewWepon_" + category, "UpgradeWepon_" + category (the category text): SetNewWeapon, SetWeaponCanUpgrade
//   "New_chest_in_{0}_slot" (int 1), "WinstreakAddOne" (int), "GameTutorial_GameStart" (int 1),
//   "escort_education" (int), each menu tutorial's key and key + " Step" (ints), "Language" (text),
//   "SavedLocalizationVersion" (text), each catalogue's name and name + "Version" (JSON, version text),
//   "CharsList" (JSON), "{0}_LastWeaponAddedKey" (id text),
//   "firstStart", "firstSessionTime", "firstDaySessionsTimeSum" (analytics)
class PlayerPrefsController {
public:
    static constexpr std::string_view LEVEL_UP = "LevelUp";
    static constexpr std::string_view WINSTREAK_ADD_ONE = "WinstreakAddOne";
    static constexpr std::string_view GAME_TUTORIAL_GAME_START = "GameTutorial_GameStart";
    static constexpr std::string_view NEW_CHEST_IN_N_SLOT = "New_chest_in_{0}_slot";
    static constexpr std::string_view NEW_WEAPON = "NewWepon";
    static constexpr std::string_view UPGRADE_WEAPON = "UpgradeWepon";
    static constexpr std::string_view ACCEPT_PRIVACY_POLICY = "AcceptPrivacyPolicy";
    static constexpr std::string_view ESCORT_EDUCATION = "escort_education";
    static constexpr std::string_view LANGUAGE = "Language";
    static constexpr std::string_view SAVED_LOCALIZATION_VERSION = "SavedLocalizationVersion";
    static constexpr std::string_view CHARS_LIST = "CharsList";
    static constexpr std::string_view LAST_WEAPON_ADDED_KEY = "{0}_LastWeaponAddedKey";
    // Mixer levels, in decibels.
    static constexpr std::string_view UIVolumeName = "UIVolume";
    static constexpr std::string_view SFXVolumeName = "SFXVolume";
    static constexpr std::string_view MusicVolumeName = "BackMusicVolume";

    static bool HasKey(std::string_view key);
    // Stores the key's own text under it (a marker) and saves.
    static void SetKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void SetNewWeapon(std::string_view category);
    static void SetWeaponCanUpgrade(std::string_view category);
    // The level under "LevelUp", or -1 when absent.
    static int GetLevel();
    static void SetLevel(int lvl);
    // True when the integer under `key` is above 0; `defaultReturn` when the key is absent.
    static bool GetBoolFromPrefs(std::string_view key, bool defaultReturn);
    // Stores 1 or -1 and saves.
    static void SetBoolToPrefs(std::string_view key, bool value);
    // Stores 1 when the key is absent, without saving.
    static void CheckBoolInPrefs(std::string_view key);
    static float GetFloatFromPrefs(std::string_view key, float defaultReturn);
    static void SetFloatToPrefs(std::string_view key, float value);

    // "New_chest_in_3_slot" and the like.
    static std::string NewChestInSlotKey(int slotIndex);
};

}  // namespace Quornix::Foundation
