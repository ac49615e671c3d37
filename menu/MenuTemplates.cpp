/*
 * Builds menu windows in code: a builder takes an object, adds components and named children,
 * stores the parts in the window's public fields and binds buttons to the window's click methods.
 * Register files the speaker, rate-us and settings builders with the resources by name, while the
 * account window has a builder member of its own. The account window's two sides come from one
 * shared helper, and the settings window is put together from one helper per tab.
 */
#include "menu/MenuTemplates.h"

#include <string>

#include "ads/RateUsManager.h"
#include "foundation/util/TemplateBuilding.h"
#include "foundation/widgets/ButtonToggleColors.h"
#include "foundation/windows/SpeakerWindow.h"
#include "menu/AccountViewController.h"
#include "menu/AccountWindow.h"
#include "menu/GameSettingsWindow.h"
#include "menu/RenameMenuController.h"
#include "platform/engine/core/Resources.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/rendering/AnimationClip.h"
#include "platform/engine/rendering/Animator.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TweenAlpha.h"
#include "platform/ui/UITexture.h"

namespace Quornix::Menu {

using Engine::GameObject;
using Foundation::AddButton;
using Foundation::AddChild;
using Foundation::AddChildObject;
using UIScripts::GameSettingsWindow;
using UIScripts::Languages;

namespace {

// The foreground sprite is what the settings window tints green or red, so a slider built without
// it would show no change of colour.
UI::Slider* AddSlider(GameObject& parent, const std::string& name) {
    auto* slider = AddChild<UI::Slider>(parent, name);
    slider->foreground = AddChild<UI::Sprite>(*slider->gameObject(), "Thumb");
    return slider;
}

// The sliders, the blood button and the id button get no handler here: the window's Start binds
// them after putting the stored values on the sliders. The other three buttons are bound at once;
// their captured reference is the window component itself, so the handlers depend on that
// component staying alive.
void BuildGeneralTab(GameObject& page, GameSettingsWindow& window) {
    UI::Button* blood = AddButton(page, "NoBloodModeButton");
    auto* toggle = blood->gameObject()->AddComponent<UIScripts::ButtonToggleColors>();
    toggle->ButtonTarget = blood;
    toggle->toggleLabel = AddChild<UI::Label>(*blood->gameObject(), "Label");
    window.ButtonNoBloodMode = toggle;
    window.musicSlider = AddSlider(page, "MusicSlider");
    window.soundsSlider = AddSlider(page, "SoundsSlider");
    window.controlSensitivitySlider = AddSlider(page, "ControlSensitivitySlider");
    window._name = AddChild<UI::Label>(page, "Name");
    window.ButtonID = AddButton(page, "ButtonID");
    auto* message = AddChild<UI::TweenAlpha>(page, "ClipboardCopyMessage");
    message->gameObject()->AddComponent<UI::Label>();
    // Alpha runs from 1 to 0 in 1.5 seconds, and the id button stays off for that time after a
    // copy.
    message->from = 1;
    message->to = 0;
    message->duration = 1.5f;
    window._clipboardCopyMessage = message;
    AddButton(page, "AccountButton")->onClick.Add([&window] { window.OnAccountButtonClick(); });
    AddButton(page, "RenameTabButton")->onClick.Add([&window] { window.OnTabNameClick(); });
    AddButton(page, "LanguageTabButton")->onClick.Add([&window] { window.OnTabLanguageClick(); });
}

// The two position markers hang under the window and not under the view, so moving the view leaves
// them in place. With x = 150 they sit at (150, 0) for selecting and at (150, -60) for
// overwriting, 60 units lower.
AccountViewController* BuildAccountSide(GameObject& window, const std::string& prefix, float x) {
    auto* view = AddChild<AccountViewController>(window, prefix + "AccountView");
    GameObject& side = *view->gameObject();
    Engine::Transform* select = AddChildObject(window, prefix + "SelectPosition")->transform();
    select->SetLocalPosition({x, 0, 0});
    Engine::Transform* overwrite = AddChildObject(window, prefix + "OverwritePosition")->transform();
    overwrite->SetLocalPosition({x, -60, 0});
    view->selectPosition = select;
    view->overwritePosition = overwrite;
    view->emptyTab = AddChildObject(side, "EmptyTab");
    // Nickname, gold, gems and rank icon share this parent, so switching it hides or shows them
    // together.
    GameObject* filled = AddChildObject(side, "NoEmptyTab");
    view->noEmptyTab = filled;
    view->nicknameValue = AddChild<UI::Label>(*filled, "Nickname");
    view->goldValue = AddChild<UI::Label>(*filled, "Gold");
    view->gemValue = AddChild<UI::Label>(*filled, "Gems");
    view->rankIcon = AddChild<UI::UITexture>(*filled, "RankIcon");
    view->selectedFrame = AddChildObject(side, "SelectedFrame");
    UI::Button* button = AddButton(side, "SelectButton");
    // BuildAccountWindow reaches the button through buttonSelected and its ButtonTarget, so both
    // links must be set before this helper returns.
    auto* toggle = button->gameObject()->AddComponent<UIScripts::ButtonToggleColors>();
    toggle->ButtonTarget = button;
    view->buttonSelected = toggle;
    return view;
}

// The controller sits on the page object itself. The input's label serves twice, as the field's
// own text and as the controller's name label, so a change to it affects both.
void BuildRenameTab(GameObject& page, GameSettingsWindow& window) {
    auto* rename = page.AddComponent<RenameMenuController>();
    auto* input = AddChild<UI::InputField>(page, "NameInput");
    input->label = AddChild<UI::Label>(*input->gameObject(), "Label");
    rename->_inputField = input;
    rename->_nameLabel = input->label;
    rename->_freeRename = AddChildObject(page, "FreeRename");
    GameObject* gems = AddChildObject(page, "GemRename");
    rename->_GemRename = gems;
    rename->_gemRenameLabel = AddChild<UI::Label>(*gems, "Price");
    rename->_RenameButton = AddButton(page, "RenameButton");
    rename->_invalidName = AddChildObject(page, "InvalidName");
    rename->GameSettingsWindow = &window;
}

// Walks the window's flag map, so the buttons come in enum order from English to Arabic. The map
// is filled by its member initializer and is therefore ready as soon as the component exists,
// before Start has run.
void BuildLanguageTab(GameObject& page, GameSettingsWindow& window) {
    for (const auto& [language, flag] : window._flagNameForLanguage) {
        UI::Button* entry = AddButton(page, std::string(UIScripts::LanguageName(language)));
        entry->gameObject()->AddComponent<UIScripts::LanguageWindowItem>()->Language = language;
        AddChild<UI::UITexture>(*entry->gameObject(), "Flag")->mainTexture =
            std::string(GameSettingsWindow::kFlagFolder) + flag;
        // The handler takes its own copy of language, because the loop variable is gone by the
        // time of a click; the window is held by reference.
        entry->onClick.Add([&window, language] { window.OnLanguageItemClick(language); });
    }
}

// The guide: its animations come on, end each text and leave, and tell the window so.
void BuildSpeaker(GameObject& go) {
    go.AddComponent<UI::Panel>();
    auto* anim = go.AddComponent<Engine::Animator>();
    SpeakerWindow::BuildGuideAnimator(*anim);
    auto* window = go.AddComponent<SpeakerWindow>();
    window->_anim = anim;
    window->_background = AddChildObject(go, "Background");
    window->_bubleSprite = AddChildObject(go, "Bubble");
    window->_lineSprite = AddChildObject(go, "Line");
    window->_horseTexture = AddChildObject(go, "Guide");
    window->_speachText = AddChild<UI::Label>(go, "Text");
    window->_button = AddButton(go, "Tap");
}

}  // namespace

// The handlers copy the window pointer, as the local variable ends with this function while the
// component lives on.
void MenuTemplates::BuildAccountWindow(GameObject& go) {
    go.AddComponent<UI::Panel>();
    auto* window = go.AddComponent<AccountWindow>();
    window->backgroundSelect = AddChildObject(go, "BackgroundSelect");
    window->backgroundOverwrite = AddChildObject(go, "BackgroundOverwrite");
    AccountViewController* google = BuildAccountSide(go, "Google", 150);
    AccountViewController* native = BuildAccountSide(go, "Native", -150);
    window->googleAccountView = google;
    window->nativeAccountView = native;
    google->buttonSelected->ButtonTarget->onClick.Add(
        [window] { window->OnSelectGoogleAccountButtonClick(); });
    native->buttonSelected->ButtonTarget->onClick.Add(
        [window] { window->OnSelectNativeAccountButtonClick(); });
    UI::Button* overwrite = AddButton(go, "OverwriteButton");
    window->overwriteButton = overwrite->gameObject();
    overwrite->onClick.Add([window] { window->OnOverwriteButtonClick(); });
    AddButton(go, "BackButton")->onClick.Add([window] { window->OnButtonBackClick(); });
}

// The names are the keys the builders are registered under. The two inline builders capture
// nothing and work on the object they are given, so they carry no state from one run to the next.
void MenuTemplates::Register(Engine::Resources& resources) {
    resources.RegisterTemplate(std::string(kSpeakerWindow), BuildSpeaker);
    resources.RegisterTemplate(std::string(kRateUsWindow), [](GameObject& go) {
        go.AddComponent<UI::Panel>();
        auto* window = go.AddComponent<Ads::RateUsWindow>();
        window->_rewardCount = AddChild<UI::Label>(go, "RewardCount");
        window->reviewButton = AddButton(go, "ReviewButton");
        window->laterButton = AddButton(go, "LaterButton");
    });
    resources.RegisterTemplate(std::string(kGameSettingsWindow), [](GameObject& go) {
        go.AddComponent<UI::Panel>();
        auto* window = go.AddComponent<GameSettingsWindow>();
        window->showWidget = true;
        window->languageFlag = AddChild<UI::UITexture>(go, "LanguageFlag");
        AddButton(go, "BackButton")->onClick.Add([window] { window->OnButtonBackClick(); });
        GameObject* general = AddChildObject(go, "GeneralTab");
        GameObject* rename = AddChildObject(go, "RenameTab");
        GameObject* language = AddChildObject(go, "LanguageTab");
        // Start copies these three references into its tab map, so they must be set before it
        // runs; a page left out here could not be shown by SetActiveTab.
        window->generalTab = general;
        window->renameTab = rename;
        window->changeLanguageTab = language;
        BuildGeneralTab(*general, *window);
        BuildRenameTab(*rename, *window);
        BuildLanguageTab(*language, *window);
        // Pages other than the first wait hidden until their tab is chosen.
        rename->SetActive(false);
        language->SetActive(false);
    });
}

}  // namespace Quornix::Menu
