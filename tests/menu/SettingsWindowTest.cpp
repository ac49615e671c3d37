/*
 * Tests the settings window with its Rename and Language tabs in a client started against a
 * scripted server, and the volume conversion on its own. Player scripts the profile, the price and
 * the banned words, and runs before EnterMainMenu because the start reads them. Open then presses
 * the settings button in the menu, and OpenRename goes on to the Rename tab. The outcome is read
 * from the window's widgets, the current profile, the stored preferences and the requests that the
 * server recorded.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "data/UserData.h"
#include "foundation/settings/PlayerPrefsController.h"
#include "foundation/settings/RuntimeValues.h"
#include "foundation/widgets/ButtonToggleColors.h"
#include "foundation/windows/SpeakerWindow.h"
#include "foundation/windows/WindowManager.h"
#include "menu/GameSettingsWindow.h"
#include "menu/MainMenuWindow.h"
#include "menu/RenameMenuController.h"
#include "menu/StartLanguage.h"
#include "platform/engine/storage/Preferences.h"
#include "platform/services/Clipboard.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "platform/ui/Localization.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UITexture.h"
#include "store/StoreSeams.h"
#include "store/bank/BankWindow.h"
#include "tests/fixtures/client/StartupRig.h"

namespace Quornix::Testing {
namespace {

using UIScripts::GameSettingsWindow;
using UIScripts::SettingsTab;

constexpr const char* kProfileId = "0f0f0f0f-0000-0000-0000-000000000002";

// One pair of matching values: a loudness in decibels and the slider position it shows as.
struct VolumeCase {
    float decibels;
    float slider;
};

// Volumes show as two-decimal slider values; the slider's ends are -80 dB and 0 dB.
TEST(GameSettingsVolume, DecibelsAndSliderValuesConvertBothWays) {
    // The slider value is the amplitude, 10 to the power of dB/20, rounded to two decimals. -6 dB
    // gives 0.501 and shows as 0.5, -20 dB gives 0.1, and -80 dB gives 0.0001 and shows as 0.
    for (const VolumeCase c : {VolumeCase{-6, 0.5f}, VolumeCase{-80, 0}, VolumeCase{0, 1}, VolumeCase{-20, 0.1f}})
        EXPECT_FLOAT_EQ(GameSettingsWindow::ConvertVolumeDecibelToSliderValue(c.decibels), c.slider) << c.decibels;
    // Zero amplitude has no finite decibel value, so the lower end must come back as the fixed
    // -80.
    EXPECT_FLOAT_EQ(GameSettingsWindow::ConvertSliderValueToVolumeDecibel(0), -80);
    EXPECT_FLOAT_EQ(GameSettingsWindow::ConvertSliderValueToVolumeDecibel(1), 0);
    EXPECT_FLOAT_EQ(GameSettingsWindow::ConvertSliderValueToVolumeDecibel(0.1f), -20);
    // Unclamped, 7 would give about +17 dB, which is above the 0 dB end.
    EXPECT_FLOAT_EQ(GameSettingsWindow::ConvertSliderValueToVolumeDecibel(7), 0) << "clamped";
}

class SettingsWindowTest : public StartupRig {
protected:
    // The seams object is shared between tests, so the bank hook is emptied here and the next test
    // does not find one left over.
    ~SettingsWindowTest() override { Store::StoreSeams::Current().showBank = {}; }

    // The player's profile, the nickname price and the banned words as the backend gives them.
    void Player(bool changedName, int gems) {
        // The IsChangedName value decides the kind of rename: false makes it free, true makes it
        // cost gems.
        const std::string profile = std::string(R"({"Id":")") + kProfileId + R"(","Level":0,"Name":"PLAYER",)" +
                                    R"("IsChangedName":)" + (changedName ? "true" : "false") +
                                    R"(,"HardCurrencyCount":)" + std::to_string(gems) + R"(,"IsBanned":false})";
        server.On("/ProfilesPlayer/GetProfiles", FakeBackend::Answer(200, "[" + profile + "]"));
        server.On("/ProfilesPlayer/GetCurrentProfile", FakeBackend::Answer(200, profile));
        // The price of 100 is what the paid test counts with: 130 gems pay for one rename and
        // leave 30, too few for another.
        server.On("/NicksPlayer/GetSettings", FakeBackend::Answer(200, R"({"ChangeNickPrice":100})"));
        // The words arrive as one comma-separated string, and the star lets "dum*y" match DUMMY.
        server.On("/CensurePlayer/GetSettings", FakeBackend::Answer(200, R"({"Words":"badword, dum*y"})"));
        server.On("/NicksPlayer/ChangeNick", FakeBackend::Answer(200, "{}"));
    }

    // Goes through the menu's own button, so the menu must already be up. A missing menu, a
    // missing button and a window that did not show all give null.
    GameSettingsWindow* Open() {
        auto* manager = Foundation::WindowManager::Instance();
        auto* menu = manager ? manager->GetWindowByType<Menu::MainMenuWindow>() : nullptr;
        if (!menu || !menu->gameSettings.Get()) return nullptr;
        menu->gameSettings->OnClick();
        Seconds(0.1);
        auto* window = manager->GetWindowByType<GameSettingsWindow>();
        return window && window->isShown ? window : nullptr;
    }
    // The settings window on its Rename tab.
    bool OpenRename(GameSettingsWindow*& window, Menu::RenameMenuController*& rename) {
        // The window is written even when the result is false, while rename is set only after the
        // window has opened, so callers must check the result before using either.
        window = Open();
        if (!window) return false;
        window->OnTabNameClick();
        rename = window->renameTab->GetComponent<Menu::RenameMenuController>();
        return rename != nullptr;
    }
    // Fetches whichever profile is current at the moment of the call, so checks made after a
    // rename see its effect. Null when there is no controller.
    static std::shared_ptr<VantrelLab::Nivorn::Profile> Profile() {
        const auto* profiles = Data::UserData::profileController();
        return profiles ? profiles->CurrentProfile() : nullptr;
    }
    // The body of the last rename request.
    std::string SentName() {
        // Each match overwrites the one before, so the last request wins, and the result is empty
        // if none was sent.
        std::string body;
        for (const auto& request : server.Requests())
            if (request.path == "/NicksPlayer/ChangeNick") body = request.body;
        return body;
    }
    // Types into the rename input and presses the rename button when it shows.
    void TypeAndRename(Menu::RenameMenuController& rename, const std::string& name) {
        // No frame passes between this and the next check, so the name must be judged, and the
        // button shown or hidden, within SetValue itself.
        rename._inputField->SetValue(name);
        ASSERT_TRUE(rename._RenameButton->gameObject()->ActiveSelf()) << name;
        rename._RenameButton->OnClick();
        // The rename goes to the server, so the reply and the window's update need time before the
        // caller looks at them.
        Seconds(0.5);
    }
};

TEST_F(SettingsWindowTest, BackReturnsToGeneralFirstAndTheSlidersShowTheStoredSettings) {
    Player(false, 0);
    // Stored before the client starts, so the window finds them when it opens: -6 dB becomes 0.5
    // and -80 dB becomes 0.
    Foundation::PlayerPrefsController::SetFloatToPrefs(Foundation::GameSettings::MusicVolumeKey, -6);
    Foundation::PlayerPrefsController::SetFloatToPrefs(Foundation::GameSettings::SoundsVolumeKey, -80);
    EnterMainMenu();
    GameSettingsWindow* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_FLOAT_EQ(window->musicSlider->Value(), 0.5f);
    EXPECT_FLOAT_EQ(window->soundsSlider->Value(), 0);
    EXPECT_FLOAT_EQ(window->controlSensitivitySlider->Value(), 0.5f) << "nothing stored";
    // A slider at zero is red and one above zero is green, and each of the two stored volumes
    // covers one colour.
    EXPECT_EQ(window->soundsSlider->foreground->color, window->sliderRedColor);
    EXPECT_EQ(window->musicSlider->foreground->color, window->sliderGreenColor);
    EXPECT_EQ(window->_name->text, "PLAYER");
    EXPECT_EQ(window->languageFlag->mainTexture, "UI/Textures/Flags/flag_Eng");

    // Moving the slider must work at once: the running setting drops to -80 dB and the colour
    // turns red without closing the window.
    window->musicSlider->SetValue(0);
    EXPECT_FLOAT_EQ(Foundation::RuntimeValues::Settings().MusicVolume, -80);
    EXPECT_EQ(window->musicSlider->foreground->color, window->sliderRedColor);
    // The value is remembered and compared with its opposite, so the test does not depend on the
    // default.
    const bool noBlood = Foundation::RuntimeValues::Settings().NoBloodMode;
    window->ButtonNoBloodMode->ButtonTarget->OnClick();
    EXPECT_EQ(Foundation::RuntimeValues::Settings().NoBloodMode, !noBlood);

    for (const SettingsTab tab : {SettingsTab::Rename, SettingsTab::Language}) {
        window->SetActiveTab(tab);
        EXPECT_TRUE(window->_settingsTab[tab]->ActiveSelf());
        EXPECT_FALSE(window->generalTab->ActiveSelf());
        window->OnButtonBackClick();
        EXPECT_EQ(window->CurrentTab(), SettingsTab::General);
        EXPECT_TRUE(window->isShown) << "back on another tab returns to General";
    }
    // The loop has left the window on General, so this time the same button closes it.
    window->OnButtonBackClick();
    Seconds(0.1);
    EXPECT_FALSE(window->isShown);
}

TEST_F(SettingsWindowTest, TheProfileIdGoesToTheClipboardAndTheButtonWaitsForTheMessage) {
    Player(false, 0);
    EnterMainMenu();
    GameSettingsWindow* window = Open();
    ASSERT_NE(window, nullptr);
    window->ButtonID->OnClick();
    EXPECT_EQ(Services::Clipboard::Current().Text(), kProfileId);
    // The button is off while the message shows, so it cannot be pressed again until the message
    // ends.
    EXPECT_FALSE(window->ButtonID->IsEnabled());
    Seconds(2);
    EXPECT_TRUE(window->ButtonID->IsEnabled()) << "the copy message has ended";
}

// Short, blank and banned names hide the rename button; a free rename sends the name in capitals and
// charges nothing.
TEST_F(SettingsWindowTest, AFreeRenameSendsCapitalsAndRefusedNamesHideTheButton) {
    // With 30 gems and a price of 100, a wrongly charged rename would either fail or change the
    // balance, and both would be seen below.
    Player(false, 30);
    EnterMainMenu();
    GameSettingsWindow* window = nullptr;
    Menu::RenameMenuController* rename = nullptr;
    ASSERT_TRUE(OpenRename(window, rename));
    EXPECT_TRUE(rename->_freeRename->ActiveSelf());
    EXPECT_FALSE(rename->_GemRename->ActiveSelf());
    // The names fail for different reasons: three letters are too few, five spaces are long enough
    // but blank, and the last two contain a banned word inside a longer text, one of them in
    // capitals.
    for (const char* refused : {"abc", "     ", "the DUMMY", "a badword b"}) {
        rename->_inputField->SetValue(refused);
        EXPECT_TRUE(rename->_invalidName->ActiveSelf()) << refused;
        EXPECT_FALSE(rename->_RenameButton->gameObject()->ActiveSelf()) << refused;
    }
    TypeAndRename(*rename, "crab king");
    // The body is a bare JSON string, so the quotes are part of what is compared.
    EXPECT_EQ(SentName(), "\"CRAB KING\"");
    EXPECT_EQ(Profile()->Name, std::string("CRAB KING"));
    EXPECT_TRUE(Profile()->IsChangedName);
    EXPECT_EQ(Profile()->HardCurrencyCount, 30);
    EXPECT_EQ(Data::UserData::GetHardPurchaseCount(), 0) << "a free rename is no purchase";
    EXPECT_EQ(window->_name->text, "CRAB KING");
    EXPECT_EQ(window->CurrentTab(), SettingsTab::General);
}

TEST_F(SettingsWindowTest, APaidRenameChargesTheGemsAndWithoutThemOpensTheBankOnGems) {
    // The name was changed before, so this rename costs gems: 130 less 100 leaves the 30 checked
    // below.
    Player(true, 130);
    EnterMainMenu();
    GameSettingsWindow* window = nullptr;
    Menu::RenameMenuController* rename = nullptr;
    ASSERT_TRUE(OpenRename(window, rename));
    EXPECT_TRUE(rename->_GemRename->ActiveSelf());
    EXPECT_EQ(rename->_gemRenameLabel->text, "100");
    TypeAndRename(*rename, "Zarn");
    EXPECT_EQ(Profile()->Name, std::string("ZARN"));
    EXPECT_EQ(Profile()->HardCurrencyCount, 30);
    EXPECT_EQ(Data::UserData::GetHardPurchaseCount(), 1);

    // A finished rename returns the window to General, so the Rename tab has to be opened again.
    window->OnTabNameClick();
    TypeAndRename(*rename, "Crab");
    // The count stays at 1 because the balance is checked before a request is sent; the server
    // does not have to refuse it.
    EXPECT_EQ(RequestCount("/NicksPlayer/ChangeNick"), 1) << "30 gems do not pay 100";
    auto* bank = Foundation::WindowManager::Instance()->GetWindowByType<Store::BankWindow>();
    ASSERT_TRUE(bank);
    EXPECT_TRUE(bank->isShown);
    EXPECT_EQ(bank->ShopCategory(), Store::CategoryType::Gems);
    auto* speech = Foundation::WindowManager::Instance()->GetWindowByType<SpeakerWindow>();
    EXPECT_TRUE(speech && speech->isShown);
    EXPECT_EQ(Profile()->Name, std::string("ZARN"));
}

TEST_F(SettingsWindowTest, ARefusedRenameKeepsTheNameAndDisablesTheButton) {
    Player(false, 0);
    // Set after Player, which gives the same route a successful answer.
    server.Fail("/NicksPlayer/ChangeNick", 400);
    EnterMainMenu();
    GameSettingsWindow* window = nullptr;
    Menu::RenameMenuController* rename = nullptr;
    ASSERT_TRUE(OpenRename(window, rename));
    TypeAndRename(*rename, "Zarn");
    EXPECT_EQ(Profile()->Name, std::string("PLAYER"));
    EXPECT_FALSE(Profile()->IsChangedName);
    // After a refusal the typed name is cleared and the button is disabled, and the window still
    // goes back to General, as it does after a success.
    EXPECT_EQ(rename->_inputField->Value(), "");
    EXPECT_FALSE(rename->_RenameButton->IsEnabled());
    EXPECT_EQ(window->CurrentTab(), SettingsTab::General);
}

// The first start takes the device's language when the texts know it (Ukrainian reads as Russian), and
// the stored choice wins afterwards; a language chosen in the window is stored too.
TEST_F(SettingsWindowTest, TheLanguageComesFromTheDeviceOnceAndIsStored) {
    // A language counts as known once it has a text, so these two entries make English and Russian
    // available and leave Klingon unknown.
    UI::Localization::Set("English", "ui.test", "Test");
    UI::Localization::Set("Russian", "ui.test", "Тест");
    Engine::Preferences& prefs = Engine::Preferences::Current();
    Menu::StartLanguage::ChooseLanguage("Ukrainian", "English");
    EXPECT_EQ(UI::Localization::Language(), "Russian");
    EXPECT_EQ(prefs.GetString("Language"), "Russian");
    Menu::StartLanguage::ChooseLanguage("English", "English");
    EXPECT_EQ(UI::Localization::Language(), "Russian") << "the stored choice wins";
    // Removing the stored choice brings back the first start; otherwise Russian would win again
    // and the fallback would not be reached.
    prefs.DeleteKey("Language");
    // Klingon has no texts, so the second argument, the default language, is taken.
    Menu::StartLanguage::ChooseLanguage("Klingon", "English");
    EXPECT_EQ(UI::Localization::Language(), "English");

    Player(false, 0);
    EnterMainMenu();
    GameSettingsWindow* window = Open();
    ASSERT_NE(window, nullptr);
    window->OnTabLanguageClick();
    // A choice made in the window has to reach four places: the active language, the stored
    // preference, the flag picture and the tab, which returns to General.
    window->OnLanguageItemClick(UIScripts::Languages::Russian);
    EXPECT_EQ(UI::Localization::Language(), "Russian");
    EXPECT_EQ(prefs.GetString("Language"), "Russian");
    EXPECT_EQ(window->languageFlag->mainTexture, "UI/Textures/Flags/flag_Ru");
    EXPECT_EQ(window->CurrentTab(), SettingsTab::General);
}

}  // namespace
}  // namespace Quornix::Testing
