/*
 * Runs the talking guide as a state machine that the frame update and the animation events push
 * forward in turn. Update acts once on Appearing, Talking or Leaving, fires the matching trigger
 * and moves on; the event at the end of that clip then calls back through OnMessage. Appeared
 * starts the first text, ActivateProceed frees the button for the next tap, and Dissaper hides the
 * window. Proceed, called by the button, picks the next text or the exit.
 */
#include "foundation/windows/SpeakerWindow.h"

#include "foundation/audio/AudioController.h"
#include "foundation/start/CoroutineTicker.h"
#include "foundation/windows/WindowManager.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/rendering/AnimationClip.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TweenAlpha.h"
#include "platform/ui/TweenGroup.h"

namespace Quornix {

namespace {
struct InputBlockHooks {
    std::function<void()> block, unlock;
};
InputBlockHooks& InputBlockSlot() {
    return Engine::AppStatic<InputBlockHooks>::Get();
}
}  // namespace

using AudioSystem::AudioClipTypeEnum;

// Each trigger has the name of the state it starts, and each event sits at the end of its clip,
// such as 0.5 in a 0.5-second clip. The strings must match Fire and OnMessage exactly: the trigger
// is "Dissapear", the event "Dissaper".
void SpeakerWindow::BuildGuideAnimator(Engine::Animator& anim) {
    anim.AddState("Hidden", Engine::AnimationClip(1, true));
    anim.AddState("Idle", Engine::AnimationClip(1, true));
    anim.AddState("Appear", Engine::AnimationClip(0.5, false, {{0.5, "Appeared", {}}}), "Idle");
    anim.AddState("Talk", Engine::AnimationClip(0.3, false, {{0.3, "ActivateProceed", {}}}), "Idle");
    anim.AddState("Dissapear", Engine::AnimationClip(0.5, false, {{0.5, "Dissaper", {}}}), "Hidden");
    for (const char* state : {"Appear", "Talk", "Dissapear"}) anim.AddTriggerTransition(state, state);
}

SpeakerWindow* SpeakerWindow::ShowWindow(std::vector<std::string> someTexts) {
    Foundation::WindowManager* manager = Foundation::WindowManager::Instance();
    if (!manager) return nullptr;
    Foundation::WindowShowSettings settings;
    settings.windowData = SpeakerWindowSettings{std::move(someTexts)};
    return manager->ShowWindow<SpeakerWindow>(&settings);
}

SpeakerWindow* SpeakerWindow::ShowWindow(const std::string& someText) {
    return ShowWindow(std::vector<std::string>{someText});
}

void SpeakerWindow::Awake() {
    BaseWindow::Awake();
    // Added here because the window is reused; added in OnShow, one tap would call Proceed several
    // times after repeated shows.
    if (UI::Button* b = _button.Get()) b->onClick.Add([this] { Proceed(); });
}

void SpeakerWindow::Fire(std::string_view trigger) {
    if (Engine::Animator* a = _anim.Get()) a->SetTrigger(trigger);
}

void SpeakerWindow::PlayUiSound(int kind) {
    if (auto* audio = AudioSystem::AudioController::Instance())
        audio->PlayUIClip(static_cast<AudioClipTypeEnum>(kind));
}

void SpeakerWindow::OnShow(const std::any& windowData) {
    BaseWindow::OnShow(windowData);
    _currentTextIndex = 0;
    // Data of another type gives an empty list: no text is set, and the first accepted tap leaves,
    // since index 1 is not below 0.
    const auto* data = std::any_cast<SpeakerWindowSettings>(&windowData);
    TextMessages = data ? data->messages : std::vector<std::string>{};
    _timerProceedTalking = 0;
    // InputBlock switches the background off after the guide leaves, so a reused window has to
    // switch it on again.
    for (Engine::GameObject* part :
         {_horseTexture.Get(), _bubleSprite.Get(), _lineSprite.Get(), _background.Get()})
        if (part) part->SetActive(true);
    if (UI::Label* l = _speachText.Get()) l->gameObject()->SetActive(true);
    transform()->SetLocalScale(Engine::Vec::One());
    _state = WindowState::Appearing;
    Fire("Appear");
    PlayUiSound(static_cast<int>(AudioClipTypeEnum::HorseGuideAppear));
}

void SpeakerWindow::Update() {
    const double dt = Engine::Time::DeltaTime();
    switch (_state) {
        case WindowState::Appearing:
            Fire("Appear");
            _state = WindowState::Idling;
            break;
        case WindowState::Talking:
            _timerProceedTalking += dt;
            Fire("Talk");
            if (UI::Label* l = _speachText.Get();
                l && _currentTextIndex < static_cast<int>(TextMessages.size()))
                l->text = TextMessages[static_cast<std::size_t>(_currentTextIndex)];
            // The button stays off until the Talk clip's event at 0.3 seconds calls
            // ActivateProceed.
            if (UI::Button* b = _button.Get()) b->SetIsEnabled(false);
            _state = WindowState::Idling;
            PlayUiSound(static_cast<int>(AudioClipTypeEnum::HorseGuideTalk));
            break;
        case WindowState::Idling:
            _timerProceedTalking += dt;
            break;
        case WindowState::Leaving:
            // Moving on at once fires the exit a single time; Update then does nothing until
            // Dissaper arrives.
            _state = WindowState::Inactive;
            Fire("Dissapear");
            PlayUiSound(static_cast<int>(AudioClipTypeEnum::HorseGuideAppear));
            if (UI::TweenGroup* g = _speechAlphaOff.Get()) g->PlayForward();
            break;
        default:
            break;
    }
}

void SpeakerWindow::Appeared() {
    _state = WindowState::Talking;
    _currentTextIndex = 0;
    if (UI::TweenAlpha* t = _speechAlphaOn.Get()) t->PlayForward();
}

void SpeakerWindow::ActivateProceed() {
    if (UI::Button* b = _button.Get()) b->SetIsEnabled(true);
}

// A tap that comes too early changes nothing, not even the timer. With two texts, the first
// accepted tap makes the index 1 and talks again, the second makes it 2 and leaves.
void SpeakerWindow::Proceed() {
    if (_timerProceedTalking < TimeProceedTalking) return;
    _timerProceedTalking = 0;
    ++_currentTextIndex;
    _state = _currentTextIndex < static_cast<int>(TextMessages.size()) ? WindowState::Talking
                                                                       : WindowState::Leaving;
}

void SpeakerWindow::Dissaper() {
    if (UI::Label* l = _speachText.Get()) l->text.clear();
    _state = WindowState::Dissaper;
    // The block runs on the ticker because hiding deactivates this window's object. A handle still
    // held means a block is already running, so no second one starts.
    if (!_uiBlock)
        if (Foundation::CoroutineTicker* host = Foundation::CoroutineTicker::Instance())
            _uiBlock = host->StartCoroutine(InputBlock(Engine::Ref<SpeakerWindow>(this)));
    Hide();
}

void SpeakerWindow::SetInputBlock(std::function<void()> block, std::function<void()> unlock) {
    InputBlockSlot() = {std::move(block), std::move(unlock)};
}

Engine::Routine SpeakerWindow::InputBlock(Engine::Ref<SpeakerWindow> self) {
    if (InputBlockSlot().block) InputBlockSlot().block();
    co_await Engine::WaitForSecondsRealtime{InputBlockSeconds};
    if (InputBlockSlot().unlock) InputBlockSlot().unlock();
    // The window may have been destroyed during the wait; unlock comes before this check so that
    // input is freed either way.
    if (SpeakerWindow* w = self.Get()) {
        if (Engine::GameObject* bg = w->_background.Get()) bg->SetActive(false);
        w->_uiBlock = {};
    }
}

bool SpeakerWindow::OnMessage(std::string_view name, const std::any& argument) {
    if (name == "Appeared")
        Appeared();
    else if (name == "ActivateProceed")
        ActivateProceed();
    else if (name == "Dissaper")
        Dissaper();
    else
        return BaseWindow::OnMessage(name, argument);
    return true;
}

}  // namespace Quornix
