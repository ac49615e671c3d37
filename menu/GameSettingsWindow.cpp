/*
 * Drives the settings window: it puts stored values on the controls, passes on what the player
 * changes, and switches between the tab pages. Start fills the tab map, sets the sliders and then
 * binds the handlers; after that the control callbacks reach the runtime settings, the music
 * controller and the clipboard. SetActiveTab keeps the page state in _currentTab, which Hide reads
 * to tell a step back from a close. Volumes are decibels in the settings and 0 to 1 on the
 * sliders, with the two converters at the end between them.
 */
#include "menu/GameSettingsWindow.h"

#include <algorithm>
#include <cmath>

#include "data/UserData.h"
#include "foundation/audio/BackgroundMusicController.h"
#include "foundation/settings/PlayerPrefsController.h"
#include "foundation/settings/RuntimeValues.h"
#include "foundation/widgets/ButtonToggleColors.h"
#include "foundation/windows/WindowManager.h"
#include "menu/AccountWindow.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/storage/Preferences.h"
#include "platform/services/Clipboard.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Localization.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TweenAlpha.h"
#include "platform/ui/UITexture.h"

namespace Quornix::UIScripts {

namespace {
// Both lookups below scan this one table, so the two directions cannot drift apart. The text goes
// to the localization and into the saved preference, so a changed spelling would no longer match a
// name saved before.
constexpr std::pair<Languages, std::string_view> kLanguageNames[] = {
    {Languages::None, "None"},         {Languages::English, "English"}, {Languages::Russian, "Russian"},
    {Languages::German, "German"},     {Languages::Spanish, "Spanish"}, {Languages::Korean, "Korean"},
    {Languages::French, "French"},     {Languages::Portuguese, "Portuguese"},
    {Languages::Japanese, "Japanese"}, {Languages::Italian, "Italian"}, {Languages::Chinese, "Chinese"},
    {Languages::Thai, "Thai"},         {Languages::Arabic, "Arabic"},
};

void SetShown(const Engine::Ref<Engine::GameObject>& page, bool shown) {
    if (Engine::GameObject* go = page.Get()) go->SetActive(shown);
}
}  // namespace

std::string_view LanguageName(Languages language) {
    for (const auto& [value, name] : kLanguageNames)
        if (value == language) return name;
    // A value outside the table reads the same as Languages::None.
    return "None";
}

Languages LanguageNamed(std::string_view name) {
    for (const auto& [value, known] : kLanguageNames)
        if (value != Languages::None && known == name) return value;
    return Languages::None;
}

GameSettingsWindow* GameSettingsWindow::ShowWindow() {
    auto* manager = Foundation::WindowManager::Instance();
    return manager ? manager->ShowWindow<GameSettingsWindow>() : nullptr;
}

// The tab map has to be filled before SetDefaultTab, since SetActiveTab finds its pages there. The
// user-data handler captures this, which is why OnDestroy disconnects it.
void GameSettingsWindow::Start() {
    BaseWindow::Start();
    _settingsTab = {{SettingsTab::General, generalTab},
                    {SettingsTab::Rename, renameTab},
                    {SettingsTab::Language, changeLanguageTab}};
    userDataHandler = Data::UserData::OnUpdateData().Connect([this] { UpdateUserData(); });
    SetDefaultTab();
    ChangeLanguageButtonSprite(LanguageNamed(UI::Localization::Language()));

    // The controls are bound after their first values, so showing the stored settings writes nothing.
    Foundation::GameSettings& settings = Foundation::RuntimeValues::Settings();
    if (UI::Slider* s = musicSlider.Get()) s->SetValue(ConvertVolumeDecibelToSliderValue(settings.MusicVolume));
    if (UI::Slider* s = soundsSlider.Get())
        s->SetValue(ConvertVolumeDecibelToSliderValue(settings.SoundsVolume));
    if (UI::Slider* s = controlSensitivitySlider.Get())
        s->SetValue(Foundation::PlayerPrefsController::GetFloatFromPrefs(
            Foundation::GameSettings::ControlSensitivityKey, Foundation::GameSettings::DefaultControlSensitivity));
    // The tint otherwise follows a change callback, and those are not bound yet, so the first
    // colour is set by hand.
    for (UI::Slider* s : {musicSlider.Get(), soundsSlider.Get(), controlSensitivitySlider.Get()})
        if (s) SetSliderColor(*s);
    if (UI::Slider* s = musicSlider.Get()) s->onChange.Add([this](float) { ChangeVolumeMusicSlider(); });
    if (UI::Slider* s = soundsSlider.Get()) s->onChange.Add([this](float) { ChangeVolumeSoundsSlider(); });
    if (UI::Slider* s = controlSensitivitySlider.Get())
        s->onChange.Add([this](float) { ChangeControlSensitivity(); });
    if (ButtonToggleColors* toggle = ButtonNoBloodMode.Get())
        if (UI::Button* b = toggle->ButtonTarget.Get()) b->onClick.Add([this] { SetBloodMode(); });
    if (UI::Button* b = ButtonID.Get()) b->onClick.Add([this] { CopyIdToClipboard(); });
    if (UI::TweenAlpha* message = _clipboardCopyMessage.Get())
        message->onFinished.Add([this] { SetButtonIdEnable(); });
}

void GameSettingsWindow::OnDestroy() {
    userDataHandler.Disconnect();
    BaseWindow::OnDestroy();
}

// Works as a two-step back: from Rename or Language the first call lands on General and returns,
// and a second call reaches BaseWindow::Hide. The back button comes through here as well.
void GameSettingsWindow::Hide() {
    if (_currentTab != SettingsTab::General) {
        SetDefaultTab();
        return;
    }
    BaseWindow::Hide();
}

void GameSettingsWindow::SetDefaultTab() {
    SetActiveTab(SettingsTab::General);
    UpdateUserData();
    UpdateToggleButtons();
}

// Hides the mapped pages before showing one, so no two stay visible together. A tab missing from
// the map leaves them hidden, yet _currentTab still takes it.
void GameSettingsWindow::SetActiveTab(SettingsTab tab) {
    for (const auto& [key, page] : _settingsTab) SetShown(page, false);
    const auto page = _settingsTab.find(tab);
    if (page != _settingsTab.end()) SetShown(page->second, true);
    _currentTab = tab;
}

// Without a profile the label keeps its last text; a profile without a name gives an empty label.
void GameSettingsWindow::UpdateUserData() {
    const Data::ProfileController* profiles = Data::UserData::profileController();
    if (UI::Label* label = _name.Get(); label && profiles && profiles->CurrentProfile())
        label->text = profiles->CurrentProfile()->Name.value_or("");
}

void GameSettingsWindow::UpdateToggleButtons() {
    if (ButtonToggleColors* toggle = ButtonNoBloodMode.Get())
        toggle->SetToggleState(!Foundation::RuntimeValues::Settings().NoBloodMode);
}

void GameSettingsWindow::OnAccountButtonClick() {
    if (!Menu::AccountWindow::ShowWindow()) Engine::Log::Warning("[Settings] The account window cannot be shown");
}

void GameSettingsWindow::OnLanguageItemClick(Languages language) {
    ChangeLanguage(language);
    SetDefaultTab();
}

// SetLanguage comes before the preference is written, so a language the localization refuses is
// neither saved nor given a flag. None stops at the first test, before the localization is asked.
void GameSettingsWindow::ChangeLanguage(Languages language) {
    const std::string name(LanguageName(language));
    if (language == Languages::None || !UI::Localization::SetLanguage(name)) return;
    Engine::Preferences& prefs = Engine::Preferences::Current();
    prefs.SetString(Foundation::PlayerPrefsController::LANGUAGE, name);
    prefs.Save();
    ChangeLanguageButtonSprite(language);
}

// The map holds bare texture names, so English becomes UI/Textures/Flags/flag_Eng. A language
// without an entry keeps the flag already on show.
void GameSettingsWindow::ChangeLanguageButtonSprite(Languages language) {
    const auto flag = _flagNameForLanguage.find(language);
    if (flag == _flagNameForLanguage.end()) return;
    if (UI::UITexture* texture = languageFlag.Get()) texture->mainTexture = std::string(kFlagFolder) + flag->second;
}

// The button goes off while the copied message fades: the message's onFinished, bound in Start,
// turns it on again. Resetting first lets a repeated copy play the fade from its start.
void GameSettingsWindow::CopyIdToClipboard() {
    const Data::ProfileController* profiles = Data::UserData::profileController();
    if (!profiles || !profiles->CurrentProfile()) return;
    Services::Clipboard::Current().SetText(profiles->CurrentProfile()->Id.ToString());
    if (UI::TweenAlpha* message = _clipboardCopyMessage.Get()) {
        message->ResetToBeginning();
        message->PlayForward();
    }
    SetButtonIDActive(false);
}

void GameSettingsWindow::SetButtonIDActive(bool value) {
    if (UI::Button* b = ButtonID.Get()) b->SetIsEnabled(value);
}

void GameSettingsWindow::ChangeVolumeMusicSlider() {
    ChangeVolume(musicSlider.Get(), &AudioSystem::BackgroundMusicController::SetMusicVolume);
}

void GameSettingsWindow::ChangeVolumeSoundsSlider() {
    ChangeVolume(soundsSlider.Get(), &AudioSystem::BackgroundMusicController::SetSoundVolume);
}

// Shared path of both volume sliders; the member pointer picks which setter of the controller gets
// the decibel value. With no controller instance the tint still changes but the volume goes
// nowhere.
void GameSettingsWindow::ChangeVolume(UI::Slider* slider,
                                      void (AudioSystem::BackgroundMusicController::*set)(float)) {
    if (!slider) return;
    SetSliderColor(*slider);
    if (auto* music = AudioSystem::BackgroundMusicController::Instance())
        (music->*set)(ConvertSliderValueToVolumeDecibel(slider->Value()));
}

void GameSettingsWindow::ChangeControlSensitivity() {
    UI::Slider* slider = controlSensitivitySlider.Get();
    if (!slider) return;
    SetSliderColor(*slider);
    Foundation::RuntimeValues::Settings().SetControlSensitivity(slider->Value());
}

void GameSettingsWindow::SetBloodMode() {
    Foundation::GameSettings& settings = Foundation::RuntimeValues::Settings();
    settings.SetNoBloodMode(!settings.NoBloodMode);
}

void GameSettingsWindow::SetSliderColor(UI::Slider& slider) {
    if (UI::Sprite* thumb = slider.foreground.Get())
        thumb->color = slider.Value() > 0 ? sliderGreenColor : sliderRedColor;
}

// 0 dB gives 1, -6.02 dB gives 0.5, and -80 dB gives 0.0001, which rounds to 0. Results below
// 0.005, about -46 dB, therefore show as 0 and turn the slider red.
float GameSettingsWindow::ConvertVolumeDecibelToSliderValue(float volumeDecibel) {
    const double value = std::pow(10.0, static_cast<double>(volumeDecibel) / 20.0);
    // Halves away from zero, as the slider shows two decimals.
    return static_cast<float>(std::round(value * 100.0) / 100.0);
}

// The lower clamp keeps log10 away from 0, where it has no finite value: a slider at 0 becomes
// 0.0001 and so 20 * -4 = -80 dB. A slider at 0.5 gives about -6.02 dB, and 1 gives 0.
float GameSettingsWindow::ConvertSliderValueToVolumeDecibel(float sliderValue) {
    const float v = std::clamp(sliderValue, 0.0001f, 1.0f);
    return std::clamp(20.0f * std::log10(v), -80.0f, 0.0f);
}

}  // namespace Quornix::UIScripts
