/*
 * Drives a chest model through its animator triggers and answers the messages that its animation
 * sends back. OpenFull starts the opening, ShowOpenGlowEffect adds sound and flash, and
 * DisableMyself reports the end through OnEndOpening.
 */
#include "store/chests/ChestItem.h"

#include "foundation/audio/AudioController.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Transform.h"

namespace Quornix::Store {

namespace {
constexpr float kFlashDelay = 0.8f;
}

void ChestItem::Sway() {
    if (Engine::Animator* anim = _animationController.Get()) anim->SetTrigger(START_OPEN_KEY);
}

void ChestItem::OpenFull() {
    if (Engine::Animator* anim = _animationController.Get()) anim->SetTrigger(OPEN_FULL_KEY);
}

void ChestItem::ShowOpenGlowEffect() {
    if (AudioSystem::AudioController* audio = AudioSystem::AudioController::Instance())
        audio->PlayUIClip(AudioSystem::AudioClipTypeEnum::ChestOpen);
    if (UI::TweenScale* flash = _flash.Get()) {
        flash->startDelay = kFlashDelay;
        flash->PlayForward();
    }
}

void ChestItem::DisableMyself() {
    // Listeners hear of the end while the model is still active; it is deactivated last.
    if (OnEndOpening.HasListeners()) OnEndOpening.Invoke();
    if (UI::TweenScale* flash = _flash.Get()) {
        flash->ResetToBeginning();
        // Zero scale keeps the flash out of sight when the model is activated again, until its
        // tween next plays.
        flash->transform()->SetLocalScale(Engine::Vector3(0));
    }
    gameObject()->SetActive(false);
}

bool ChestItem::OnMessage(std::string_view name, const std::any&) {
    if (name == "ShowOpenGlowEffect") {
        ShowOpenGlowEffect();
        return true;
    }
    if (name == "DisableMyself") {
        DisableMyself();
        return true;
    }
    return false;
}

}  // namespace Quornix::Store
