/*
 * Runs the tutorial guide as a state machine moved by animation messages, button taps and the
 * frame call. Update carries out Talking or Leaving once and steps on, so the usual path is
 * Appearing, Talking, Idling, back to Talking for each further text, then Leaving, Inactive and
 * Dissaper. The holder starts the guide with the controls off and polls it each frame to learn
 * when to give them back. The thumb hint shares no state with either.
 */
#include "education/WarHorseGuide.h"

#include "battle/UIRootGame.h"
#include "battle/ui/RespawnWindowController.h"
#include "foundation/audio/AudioController.h"
#include "heroes/InputController.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Resources.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TweenAlpha.h"
#include "platform/ui/TweenGroup.h"

namespace Quornix::Education {

using AudioSystem::AudioClipTypeEnum;

namespace {
void PlayUiSound(AudioClipTypeEnum kind) {
    if (auto* audio = AudioSystem::AudioController::Instance()) audio->PlayUIClip(kind);
}

void SetControlsActive(bool active) {
    if (auto* input = Heroes::InputController::Instance()) input->SetActive(active);
}

// A missing root or window counts as closed.
bool RespawnWindowOpen() {
    Battle::UIRootGame* root = Battle::UIRootGame::Instance();
    Battle::RespawnWindowController* window = root ? root->respawnWindowController.Get() : nullptr;
    return window && window->IsRespawnWindowActive;
}
}  // namespace

// ---- the guide ----

void WarHorseGuide::Awake() {
    if (UI::Button* b = _button.Get()) b->onClick.Add([this] { Proceed(); });
}

void WarHorseGuide::OnEnable() {
    if (!IsAppearByEnable) return;
    Engine::Log::Info("IsAppearByEnable -------->>>>>>--------- StartAppear()");
    StartAppear();
}

void WarHorseGuide::Fire(std::string_view trigger) {
    if (Engine::Animator* a = _anim.Get()) a->SetTrigger(trigger);
}

// Leaves an after-action from an earlier call in place; it still runs when the guide goes.
void WarHorseGuide::StartAppear(std::vector<std::string> texts) {
    TextMessages = std::move(texts);
    StartAppear();
}

void WarHorseGuide::StartAppear(std::vector<std::string> texts, std::function<void()> afterDisable) {
    TextMessages = std::move(texts);
    // Replaces an action that is still waiting, which then never runs.
    _afterDiableAction = std::move(afterDisable);
    StartAppear();
}

// Works from any state: a restart in the middle of a speech begins again at the first text.
void WarHorseGuide::StartAppear() {
    _timerProceedTalking = 0;
    _currentTextIndex = 0;
    ShowOrHideWarHorse(true);
    transform()->SetLocalScale(Engine::Vec::One());
    // Update does nothing in this state; the guide waits for the animation's Appeared message
    // before it talks.
    _state = HorseState::Appearing;
    Fire("Appear");
    PlayUiSound(AudioClipTypeEnum::HorseGuideAppear);
}

void WarHorseGuide::Update() {
    const double dt = Engine::Time::DeltaTime();
    switch (_state) {
        case HorseState::Talking:
            _timerProceedTalking += dt;
            Fire("Talk");
            // The index check also covers an empty text list: the label keeps its text, and the
            // first tap that counts raises the index to 1 and sends the guide away.
            if (UI::Label* l = _speachText.Get();
                l && _currentTextIndex < static_cast<int>(TextMessages.size()))
                l->text = TextMessages[static_cast<std::size_t>(_currentTextIndex)];
            // Taps stay off until the animation calls ActivateProceed.
            if (UI::Button* b = _button.Get()) b->SetIsEnabled(false);
            PlayUiSound(AudioClipTypeEnum::HorseGuideTalk);
            _state = HorseState::Idling;
            break;
        case HorseState::Idling:
            _timerProceedTalking += dt;
            break;
        case HorseState::Leaving:
            Fire("Dissapear");
            if (UI::Label* l = _speachText.Get()) l->text.clear();
            PlayUiSound(AudioClipTypeEnum::HorseGuideAppear);
            if (UI::TweenGroup* g = _speechAlphaOff.Get()) g->PlayForward();
            if (Engine::GameObject* bg = _background.Get()) bg->SetActive(false);
            // Inactive means the farewell animation is still to finish; Dissaper is accepted in
            // this state only.
            _state = HorseState::Inactive;
            break;
        default:
            break;
    }
}

void WarHorseGuide::Appeared() {
    // A late or repeated message must not restart the speech from the first text.
    if (_state != HorseState::Appearing) return;
    _currentTextIndex = 0;
    if (UI::TweenAlpha* t = _speechAlphaOn.Get()) t->PlayForward();
    _state = HorseState::Talking;
}

void WarHorseGuide::ActivateProceed() {
    if (UI::Button* b = _button.Get()) b->SetIsEnabled(true);
}

// With two texts and a limit of 1 second, a tap at 0.6 seconds is dropped. A tap at 1 second moves
// the index to 1 and shows the second text, and the next one that counts moves it to 2, which is
// past the end, so the guide leaves.
void WarHorseGuide::Proceed() {
    if (_state != HorseState::Idling && _state != HorseState::Talking) return;
    if (_timerProceedTalking < TimeProceedTalking) return;
    _timerProceedTalking = 0;
    ++_currentTextIndex;
    _state =
        _currentTextIndex < static_cast<int>(TextMessages.size()) ? HorseState::Talking : HorseState::Leaving;
}

void WarHorseGuide::Dissaper() {
    if (_state != HorseState::Inactive) return;
    // Set before the action runs, so a restart from inside the action can overwrite it and the
    // check at the end sees that.
    _state = HorseState::Dissaper;
    // The action may make the guide speak again: it is taken first.
    std::function<void()> action = std::move(_afterDiableAction);
    // A moved-from function has no specified content, so it is emptied by hand. Doing this after
    // the call would erase an action set by a restart.
    _afterDiableAction = nullptr;
    if (action) action();
    // A guide that was started again by its action is no longer in this state and is kept.
    if (IsDestoryByDisable && _state == HorseState::Dissaper) Engine::Object::Destroy(gameObject());
}

// Changes only what is seen: the state, text index and timer of a hidden guide are kept.
void WarHorseGuide::ShowOrHideWarHorse(bool show) {
    for (Engine::GameObject* part :
         {_horseTexture.Get(), _bubleSprite.Get(), _lineSprite.Get(), _background.Get()})
        if (part) part->SetActive(show);
    if (UI::Label* l = _speachText.Get()) l->gameObject()->SetActive(show);
}

bool WarHorseGuide::OnMessage(std::string_view name, const std::any& argument) {
    if (name == "Appeared")
        Appeared();
    else if (name == "ActivateProceed")
        ActivateProceed();
    else if (name == "Dissaper")
        Dissaper();
    else
        return Component::OnMessage(name, argument);
    return true;
}

// ---- the holder ----

void WarHorseParentController::StartEducation() {
    Engine::Application* app = Engine::Application::Current();
    Engine::GameObject* go = app ? app->GetResources().Instantiate(guideTemplate, transform()) : nullptr;
    WarHorseGuide* guide = go ? go->GetComponent<WarHorseGuide>() : nullptr;
    if (!guide) {
        Engine::Log::Error("[Education] the guide template " + guideTemplate + " gives no guide");
        return;
    }
    _warHorse.Reset(guide);
    _isWarHorse = true;
    guide->ShowOrHideWarHorse(false);
    // The guide must outlive its farewell, because later StartAppear calls use the same one.
    guide->IsDestoryByDisable = false;
    guide->IsAppearByEnable = false;
}

void WarHorseParentController::StartAppear(std::vector<std::string> texts,
                                           std::function<void()> afterDisable) {
    _isHorseActive = true;
    _isHorseView = true;
    SetControlsActive(false);
    if (WarHorseGuide* guide = _warHorse.Get()) guide->StartAppear(std::move(texts), std::move(afterDisable));
}

// False without a guide and also for one that has not yet spoken, since the guide's own test looks
// for Dissaper, not for the state named Inactive.
bool WarHorseParentController::IsInactive() const {
    const WarHorseGuide* guide = _warHorse.Get();
    return guide && guide->IsInactive();
}

void WarHorseParentController::Update() {
    if (!_isHorseActive) return;
    WarHorseGuide* guide = _warHorse.Get();
    if (!guide) return;
    const bool respawnWindow = RespawnWindowOpen();
    // If the after-action restarts the guide, it is already Appearing when this runs, so the
    // controls stay off between the two speeches.
    if (guide->IsInactive()) {
        _isHorseActive = false;
        _isHorseView = false;
        if (!respawnWindow) SetControlsActive(true);
        return;
    }
    // Equal values mean the view is out of step. Window open and horse shown are both true, so the
    // horse is hidden; the next frame compares true with false and does nothing until the window
    // closes.
    if (respawnWindow == _isHorseView) {
        _isHorseView = !respawnWindow;
        guide->ShowOrHideWarHorse(_isHorseView);
    }
}

// ---- the right-thumb hint ----

void EducationRightThumbController::ShowRightThumb() {
    SetBacklightActive(true);
    if (Engine::GameObject* thumb = _thumbGO.Get()) thumb->SetActive(true);
    _isThumbActive = true;
    if (Engine::Animator* a = _thumbAnimator.Get()) {
        // Enabled before Play because HideRightThumb switches the animator off.
        a->SetEnabled(true);
        if (a->HasState(_rightThumbRotate)) a->Play(_rightThumbRotate);
    }
}

void EducationRightThumbController::HideRightThumb() {
    SetBacklightActive(false);
    if (Engine::GameObject* thumb = _thumbGO.Get()) thumb->SetActive(false);
    _isThumbActive = false;
    if (Engine::Animator* a = _thumbAnimator.Get()) a->SetEnabled(false);
}

// Moves the thumb alone; the backlight and the animator stay as they are.
void EducationRightThumbController::SetThumbActive(bool active) {
    if (active == _isThumbActive) return;
    if (Engine::GameObject* thumb = _thumbGO.Get()) thumb->SetActive(active);
    _isThumbActive = active;
}

void EducationRightThumbController::SetBacklightActive(bool active) {
    if (Engine::GameObject* light = _backlight.Get()) light->SetActive(active);
}

}  // namespace Quornix::Education
