/*
 * Shows the ulta score on the HUD button and forwards presses to the current battle HUD. Awake
 * completes the parts, Init connects the score event, and each score then passes through
 * UpdateUltaButton, which switches between the filling progress and the ready marker. Being full
 * and being enabled are kept apart, and a press counts as possible only with both.
 */
#include "effects/ultas/UltaButtonController.h"

#include "foundation/widgets/TutorialElementPulsation.h"
#include "heroes/BattleHud.h"
#include "heroes/BattleRoster.h"
#include "platform/ui/Button.h"
#include "platform/ui/Sprite.h"

namespace Quornix::Effects::Ulta {

namespace {
Engine::GameObject* Part(Engine::GameObject& owner, const char* name) {
    auto* child = Engine::GameObject::Create(name);
    child->transform()->SetParent(owner.transform(), false);
    return child;
}
}  // namespace

// Parts that are already set are kept; only the missing ones are made.
void UltaButtonController::Awake() {
    if (!_uiButton) {
        auto* button = GetComponent<UI::Button>();
        _uiButton.Reset(button ? button : gameObject()->AddComponent<UI::Button>());
    }
    if (!_readyButton) _readyButton.Reset(Part(*gameObject(), "Ready"));
    if (!_ultaProgress) {
        auto* progress = Part(*gameObject(), "Progress")->AddComponent<UI::Sprite>();
        progress->type = UI::SpriteType::Filled;
        _ultaProgress.Reset(progress);
    }
    // The HUD is looked up at each press, so a press without a current HUD does nothing.
    if (auto* button = _uiButton.Get())
        click = button->onClick.Connect([] {
            if (auto* hud = Heroes::BattleHud::Current()) hud->OnUltaButtonClick();
        });
    UpdateUltaButton(0);
}

void UltaButtonController::Start() {
    if (auto* roster = Heroes::BattleRoster::Current())
        roundEnd = roster->OnEndRound.Connect([this] { OnRoundEnd(); });
}

// The score and round-end handlers hold this component's pointer, so they must not outlive it.
void UltaButtonController::OnDestroy() {
    roundEnd.Disconnect();
    scores.Disconnect();
    click.Disconnect();
}

// Connecting does not refresh the button; it changes with the next score raised.
void UltaButtonController::Init(float fullUlta, Engine::Event<float>& updateScoresCallback) {
    _fullUlta = fullUlta;
    scores = updateScoresCallback.Connect([this](float score) { UpdateUltaButton(score); });
}

// A score of 40 out of 100 fills 0.4 of the progress; at 100 the progress is hidden and the ready
// marker appears.
void UltaButtonController::UpdateUltaButton(float curUlta) {
    _isFull = curUlta >= _fullUlta;
    if (auto* button = _uiButton.Get()) button->SetEnabled(_isFull);
    if (auto* ready = _readyButton.Get()) ready->SetActive(_isFull);
    if (auto* progress = _ultaProgress.Get()) {
        progress->gameObject()->SetActive(!_isFull);
        if (!_isFull) progress->SetFillAmount(_fullUlta > 0 ? curUlta / _fullUlta : 0);
    }
}

// Independent of the score's own SetEnabled: filling up does not undo a disabled state.
void UltaButtonController::SetEnable(bool isEnable) {
    _enabled = isEnable;
    if (auto* button = _uiButton.Get()) button->SetIsEnabled(isEnable);
}

bool UltaButtonController::IsEnable() const {
    return _enabled;
}

bool UltaButtonController::IsReady() const {
    auto* button = _uiButton.Get();
    return button && button->Enabled() && button->IsEnabled() && gameObject()->ActiveInHierarchy();
}

// The flag keeps repeated calls from adding a second pulsation.
void UltaButtonController::StartPulsation() {
    if (_isPulsation) return;
    _pulsation.Reset(gameObject()->AddComponent<UIScripts::TutorialElementPulsation>()->SetParametres(
        15, {0.98f, 0.98f, 0.98f}, {1.02f, 1.02f, 1.02f}));
    _isPulsation = true;
}

void UltaButtonController::StopPulsation() {
    if (!_isPulsation) return;
    if (auto* pulse = _pulsation.Get()) Engine::Object::Destroy(pulse);
    _pulsation.Reset();
    _isPulsation = false;
}

}  // namespace Quornix::Effects::Ulta
