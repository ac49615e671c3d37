/*
 * Checks the saved settings from two sides: the in-memory settings that a start-up step fills from
 * the preferences, and the static helpers that read and write preference keys directly. Each test
 * builds an Application first and fetches the preferences after it. Several tests write through
 * one side and read back through the other, which ties together key spelling, stored form and
 * value in memory. RuntimeValues::Settings() hands out a reference to shared state, so one taken
 * before a reload shows the new values afterwards.
 */
#include <gtest/gtest.h>

#include "foundation/settings/PlayerPrefsController.h"
#include "foundation/settings/RuntimeValues.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/LayerMask.h"
#include "platform/engine/storage/Preferences.h"
#include "platform/ui/Localization.h"

namespace Quornix::Testing {
using Foundation::PlayerPrefsController;
using Foundation::RuntimeValues;

TEST(RuntimeValuesTest, AFirstLaunchGivesTheDefaults) {
    Engine::Application app;
    Foundation::RuntimeValues step;
    // The step finishes inside ProcessStep: SUCCESS is expected with no frame run in between.
    EXPECT_EQ(step.state, Foundation::GameStartStep::State::READY_TO_START);
    step.ProcessStep();
    EXPECT_EQ(step.state, Foundation::GameStartStep::State::SUCCESS);
    const auto& s = RuntimeValues::Settings();
    EXPECT_TRUE(s.NoBloodMode);
    EXPECT_FLOAT_EQ(s.ControlSensitivity, 0.5f);
    EXPECT_FLOAT_EQ(s.MusicVolume, 0.0f);
    EXPECT_FLOAT_EQ(s.SoundsVolume, 0.0f);
}

TEST(RuntimeValuesTest, SensitivityIsStoredRawButNeverBelowATenthInMemory) {
    Engine::Application app;
    auto& prefs = Engine::Preferences::Current();
    auto& s = RuntimeValues::Settings();
    // 0.05 lies under the floor, so loading raises it to 0.1 in memory; the setter applies the
    // same floor to 0.02 below.
    prefs.SetFloat("ControlSensitivity", 0.05f);
    s.InitAllSettings();
    EXPECT_FLOAT_EQ(s.ControlSensitivity, 0.1f);
    s.SetControlSensitivity(0.02f);
    EXPECT_FLOAT_EQ(s.ControlSensitivity, 0.1f);
    // Storage keeps the raw 0.02 while memory holds 0.1, so the floor has to be applied on every
    // load.
    EXPECT_FLOAT_EQ(prefs.GetFloat("ControlSensitivity"), 0.02f);
    s.SetControlSensitivity(0.7f);
    EXPECT_FLOAT_EQ(s.ControlSensitivity, 0.7f);
}

TEST(RuntimeValuesTest, SettersStoreUnderTheirKeysAndBadValuesFallBackToDefaults) {
    Engine::Application app;
    app.GetLog().StartCapture();
    auto& prefs = Engine::Preferences::Current();
    auto& s = RuntimeValues::Settings();
    s.SetNoBloodMode(false);
    s.SetMusicVolume(-12.5f);
    s.SetSoundsVolume(-3);
    // This flag is stored as text, unlike the flags of PlayerPrefsController, which are stored as
    // 1 and -1.
    EXPECT_EQ(prefs.GetString("NoBloodMode"), "False");
    EXPECT_FLOAT_EQ(prefs.GetFloat("MusicVolume"), -12.5f);
    EXPECT_FLOAT_EQ(prefs.GetFloat("SoundsVolume"), -3.0f);
    // Resets the struct to its initial values, so the checks below see what was loaded and not
    // what the setters left behind.
    s = {};
    s.InitAllSettings();
    EXPECT_FALSE(s.NoBloodMode);
    EXPECT_FLOAT_EQ(s.MusicVolume, -12.5f);

    prefs.SetString("NoBloodMode", "maybe");
    prefs.SetString("MusicVolume", "loud");
    s.InitAllSettings();
    EXPECT_TRUE(s.NoBloodMode);
    EXPECT_FLOAT_EQ(s.MusicVolume, 0.0f);
    EXPECT_TRUE(app.GetLog().Contains(Engine::LogLevel::Error, "NoBloodMode"));
}

TEST(RuntimeValuesTest, LayersAndTextsAreFilledByTheStep) {
    Engine::Application app;
    UI::Localization::Set("English", "ui.general.notenoughgold", "Not enough gold");
    // When the tests share one process, an earlier one has already run a step, so a zero here also
    // means the layers do not carry over to a new Application.
    EXPECT_EQ(RuntimeValues::Layers().UILayer.value, 0u) << "empty until the step has run";
    Foundation::RuntimeValues step;
    step.ProcessStep();
    const auto& l = RuntimeValues::Layers();
    EXPECT_EQ(l.UILayer, Engine::LayerMask::GetMask({"UI"}));
    EXPECT_EQ(l.TerrainBittableVerticalPlayer,
              Engine::LayerMask::GetMask({"Terrain", "Bittable", "VecticalObject", "Player", "Mob"}))
        << "the creatures are found where the heroes are";
    EXPECT_EQ(l.TerrainVerticalWater, Engine::LayerMask::GetMask({"Terrain", "VecticalObject", "Water"}));
    EXPECT_EQ(l.RespawnUI, Engine::LayerMask::NameToLayer("RespawnUI"));
    EXPECT_EQ(RuntimeValues::GeneralTexts().NotEnoughGold, "Not enough gold");
    // No text was registered for this key, and the lookup then yields the key itself.
    EXPECT_EQ(RuntimeValues::GeneralTexts().NotEnoughGems, "ui.general.notenoughgems");
}

TEST(PlayerPrefsControllerTest, KeysAndValuesAreStoredAsTheClientSpellsThem) {
    Engine::Application app;
    auto& prefs = Engine::Preferences::Current();
    // With nothing stored the level reads as -1, which keeps it apart from a stored level 0.
    EXPECT_EQ(PlayerPrefsController::GetLevel(), -1);
    PlayerPrefsController::SetLevel(7);
    EXPECT_EQ(PlayerPrefsController::GetLevel(), 7);
    PlayerPrefsController::SetKey(PlayerPrefsController::ACCEPT_PRIVACY_POLICY);
    EXPECT_EQ(prefs.GetString("AcceptPrivacyPolicy"), "AcceptPrivacyPolicy");
    PlayerPrefsController::SetNewWeapon("Firearm");
    PlayerPrefsController::SetWeaponCanUpgrade("Melee");
    // The stored key is a prefix plus the weapon name, and the value is the bare name. The prefix
    // spelling is part of the saved data: changing it would leave existing entries unreachable.
    EXPECT_EQ(prefs.GetString("NewWepon_Firearm"), "Firearm");
    EXPECT_EQ(prefs.GetString("UpgradeWepon_Melee"), "Melee");
    EXPECT_EQ(PlayerPrefsController::NewChestInSlotKey(2), "New_chest_in_2_slot");
    PlayerPrefsController::DeleteKey("NewWepon_Firearm");
    EXPECT_FALSE(PlayerPrefsController::HasKey("NewWepon_Firearm"));
    // Not the "MusicVolume" key that the settings struct uses, so the two are separate entries.
    EXPECT_EQ(PlayerPrefsController::MusicVolumeName, "BackMusicVolume");
}

TEST(PlayerPrefsControllerTest, BoolsAreOneAndMinusOne) {
    Engine::Application app;
    auto& prefs = Engine::Preferences::Current();
    struct Case {
        int stored;
        bool expected;
    };
    for (Case c : {Case{1, true}, Case{0, false}, Case{-1, false}, Case{5, true}}) {
        prefs.SetInt("Flag", c.stored);
        // The default passed in is the opposite of the expected answer, so a result taken from the
        // default instead of the stored number would fail.
        EXPECT_EQ(PlayerPrefsController::GetBoolFromPrefs("Flag", !c.expected), c.expected) << c.stored;
    }
    prefs.DeleteKey("Flag");
    EXPECT_TRUE(PlayerPrefsController::GetBoolFromPrefs("Flag", true));
    PlayerPrefsController::SetBoolToPrefs("Flag", false);
    EXPECT_EQ(prefs.GetInt("Flag"), -1);
    prefs.DeleteKey("Other");
    // Writes 1 under a missing key but leaves an existing value alone, as the -1 further down
    // shows.
    PlayerPrefsController::CheckBoolInPrefs("Other");
    EXPECT_EQ(prefs.GetInt("Other"), 1);
    prefs.SetInt("Other", -1);
    PlayerPrefsController::CheckBoolInPrefs("Other");
    EXPECT_EQ(prefs.GetInt("Other"), -1);
    EXPECT_FLOAT_EQ(PlayerPrefsController::GetFloatFromPrefs("Missing", 2.5f), 2.5f);
}

}  // namespace Quornix::Testing
