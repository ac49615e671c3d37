/*
 * Sets the source's priority once at start, then plays it on trigger contacts; without a source
 * both handlers do nothing.
 */
#include "foundation/audio/DropAudioCollision.h"

namespace Quornix::AudioSystem {

void DropAudioCollision::Start() {
    if (Engine::AudioSource* s = DropAudioSource.Get()) s->priority = 250;
}

void DropAudioCollision::OnTriggerEnter(Engine::Collider*) {
    if (Engine::AudioSource* s = DropAudioSource.Get(); s && !s->IsPlaying()) s->Play();
}

}  // namespace Quornix::AudioSystem
