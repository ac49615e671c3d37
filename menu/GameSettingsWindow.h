/*
 * Declares the settings window with its tab and language types. The public Refs are the parts the
 * template builder fills in, the click methods are what its buttons call, and the private state is
 * the current tab plus one connection to user-data updates. LanguageName and LanguageNamed
 * translate between the enum and the names that the localization and the saved preference work
 * with.
 */
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/windows/BaseWindow.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Object.h"

namespace Quornix::UI {
class Button;
class Label;
class Slider;
class TweenAlpha;
class UITexture;
}  // namespace Quornix::UI

namespace Quornix::AudioSystem {
class BackgroundMusicController;
}

namespace Quornix::UIScripts {

class ButtonToggleColors;

// General is the root: Hide steps back to it from the other two.
enum class SettingsTab : std::uint8_t { General = 0, Rename = 1, Language = 2 };

// The interface languages; a value's name is the language name of the localization table.
enum class Languages : std::uint8_t {
    // Stands for no language: LanguageNamed returns it for an unknown name and ChangeLanguage
    // ignores it.
    None = 0,
    English = 1,
    Russian = 2,
    German = 3,
    Spanish = 4,
    Korean = 5,
    French = 6,
    Portuguese = 7,
    Japanese = 8,
    Italian = 9,
    Chinese = 10,
    Thai = 11,
    Arabic = 12,
};
std::string_view LanguageName(Languages language);
// The value named `name`; None for a name that is no value's.
Languages LanguageNamed(std::string_view name);

// One entry of the Language tab.
class LanguageWindowItem : public Engine::Component {
public:
    // Filled in when the tab is built; the entry's click handler carries its own copy of the value
    // and does not read this field.
    Languages Language = Languages::None;

protected:
    bool WantsFrameCalls() const override { return false; }
};

// The settings window: General (volumes, control sensitivity, blood, name, profile id, account), Rename
// and Language tabs.
class GameSettingsWindow : public Foundation::BaseWindow {
public:
    // Ends in a slash because the names in _flagNameForLanguage are appended as they are.
    static constexpr std::string_view kFlagFolder = "UI/Textures/Flags/";

    Engine::Ref<Engine::GameObject> generalTab, renameTab, changeLanguageTab;
    Engine::Ref<Engine::GameObject> _blockButtons;
    // Its toggle shows the inverse of NoBloodMode: on while the setting is false.
    Engine::Ref<ButtonToggleColors> ButtonNoBloodMode;
    Engine::Ref<UI::Slider> musicSlider, soundsSlider, controlSensitivitySlider;
    Engine::Ref<UI::UITexture> languageFlag;
    Engine::Ref<UI::Label> _name;
    Engine::Ref<UI::Button> ButtonID;
    Engine::Ref<UI::TweenAlpha> _clipboardCopyMessage;
    // Also decides the Language tab: the builder makes one button per entry, in enum order, so
    // None, which has no entry, gets no button. A new language needs a line here and one in the
    // name table of the .cpp.
    std::map<Languages, std::string> _flagNameForLanguage{
        {Languages::English, "flag_Eng"},     {Languages::Russian, "flag_Ru"},
        {Languages::German, "flag_Ger"},      {Languages::Spanish, "flag_Span"},
        {Languages::Korean, "flag_Kor"},      {Languages::French, "flag_Fren"},
        {Languages::Portuguese, "flag_Port"}, {Languages::Japanese, "flag_Jap"},
        {Languages::Italian, "flag_Ital"},    {Languages::Chinese, "flag_Chin"},
        {Languages::Thai, "flag_Thai"},       {Languages::Arabic, "flag_Arab"},
    };
    // Empty until Start copies the three page references in; SetActiveTab has no page to show
    // before that.
    std::map<SettingsTab, Engine::Ref<Engine::GameObject>> _settingsTab;
    Engine::Color sliderGreenColor{0.3f, 0.85f, 0.3f, 1};
    Engine::Color sliderRedColor{0.9f, 0.2f, 0.2f, 1};

    static GameSettingsWindow* ShowWindow();

    SettingsTab CurrentTab() const { return _currentTab; }

    void OnTabLanguageClick() { SetActiveTab(SettingsTab::Language); }
    void OnTabNameClick() { SetActiveTab(SettingsTab::Rename); }
    void OnAccountButtonClick();
    void OnLanguageItemClick(Languages language);
    void OnButtonBackClick() { Hide(); }
    void CopyIdToClipboard();
    void SetButtonIdEnable() { SetButtonIDActive(true); }
    void SetButtonIDActive(bool value);
    void ChangeVolumeMusicSlider();
    void ChangeVolumeSoundsSlider();
    void ChangeControlSensitivity();
    void SetBloodMode();

    void SetDefaultTab();
    void SetActiveTab(SettingsTab tab);
    void UpdateUserData();
    void UpdateToggleButtons();
    void ChangeLanguage(Languages language);
    // Returns to General from another tab; hides the window from General.
    void Hide() override;

    static float ConvertVolumeDecibelToSliderValue(float volumeDecibel);
    static float ConvertSliderValueToVolumeDecibel(float sliderValue);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void ChangeLanguageButtonSprite(Languages language);
    void SetSliderColor(UI::Slider& slider);
    void ChangeVolume(UI::Slider* slider, void (AudioSystem::BackgroundMusicController::*set)(float));

    SettingsTab _currentTab = SettingsTab::General;
    Engine::Connection userDataHandler;
};

}  // namespace Quornix::UIScripts
