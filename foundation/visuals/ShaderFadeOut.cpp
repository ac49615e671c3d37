/*
 * OnEnable starts a coroutine that waits, then lowers alpha and power by the frame time until
 * timer drops below zero; OnDisable stops it and restores both.
 */
#include "foundation/visuals/ShaderFadeOut.h"

#include "platform/engine/core/Time.h"

namespace Quornix::Foundation {

void ShaderFadeOut::OnEnable() {
    StartCoroutine(Fade(Engine::Ref<ShaderFadeOut>(this)));
}

void ShaderFadeOut::OnDisable() {
    // Disabling the component alone keeps the object's routines; the next activation starts afresh.
    StopAllCoroutines();
    alpha = 1;
    power = StartPower;
    Write();
}

void ShaderFadeOut::Write() {
    if (!mat) return;
    mat->SetFloat("_Power", power);
    mat->SetFloat("_Alpha", alpha);
}

Engine::Routine ShaderFadeOut::Fade(Engine::Ref<ShaderFadeOut> self) {
    co_await Engine::WaitForSeconds{FadeDelay};
    // The component may have been destroyed during the wait, so the reference is tested before
    // use, as it is after each frame below.
    if (!self) co_return;
    self->timer = 1;
    while (self && self->timer >= 0) {
        const float dt = static_cast<float>(Engine::Time::DeltaTime());
        self->alpha -= dt;
        self->power -= dt;
        self->Write();
        self->timer -= dt;
        co_await Engine::NextFrame{};
    }
}

}  // namespace Quornix::Foundation
