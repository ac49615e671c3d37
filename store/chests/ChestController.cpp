/*
 * Plays a chest's opening effects and removes the chest afterwards, both steps being triggered by
 * named messages that OnMessage maps to methods.
 */
#include "store/chests/ChestController.h"

#include "foundation/audio/AudioController.h"

namespace Quornix::Store {

void ChestController::ShowOpenGlowEffect() {
    if (AudioSystem::AudioController* audio = AudioSystem::AudioController::Instance())
        audio->PlayUIClip(AudioSystem::AudioClipTypeEnum::ChestOpen);
    if (UI::TweenScale* glow = _glow.Get()) glow->PlayForward();
    if (UI::TweenScale* flash = _flash.Get()) {
        // The flash starts 0.8 seconds after the glow, which plays at once.
        flash->startDelay = 0.8f;
        flash->PlayForward();
    }
    if (Engine::GameObject* particles = _particlesSystem.Get()) particles->SetActive(true);
}

void ChestController::DisableMyself() {
    Engine::Object::Destroy(gameObject());
}

// Returns true only for the two names it handles; another name yields false and changes nothing.
bool ChestController::OnMessage(std::string_view name, const std::any&) {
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
