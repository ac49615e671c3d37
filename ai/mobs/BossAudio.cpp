/*
 * The boss's sounds share one audio source: the rising and the charge set its clip and loop it,
 * while the greeting, the charge's end and the death cry play as one-shots. A method does nothing
 * when the source is gone.
 */
#include "ai/mobs/BossAudio.h"

#include <algorithm>

#include "platform/engine/audio/AudioSource.h"

namespace Quornix::AI {

void BossAudio::Appearance() {
    Engine::AudioSource* source = audioSource.Get();
    if (!source) return;
    source->clip = bossBoil;
    source->Play();
    source->loop = true;
}

void BossAudio::Greetings() {
    Engine::AudioSource* source = audioSource.Get();
    if (!source) return;
    source->loop = false;
    if (Clip clip = Pick(greetings, "greeting")) source->PlayOneShot(clip);
}

void BossAudio::StartRun() {
    // Cleared before the source check, so the flag falls even when there is no source to play on.
    playingDamage = false;
    Engine::AudioSource* source = audioSource.Get();
    if (!source) return;
    source->clip = runLoop;
    source->Play();
    source->loop = true;
}

void BossAudio::EndRun() {
    Engine::AudioSource* source = audioSource.Get();
    if (!source) return;
    source->Stop();
    playingDamage = false;
    source->loop = false;
    if (runEnd) source->PlayOneShot(runEnd);
}

void BossAudio::Death() {
    StartCoroutine(DeathRoutine());
}

Engine::Routine BossAudio::DeathRoutine() {
    Engine::AudioSource* source = audioSource.Get();
    if (!source) co_return;
    source->loop = false;
    source->Stop();
    const Clip cry = Pick(deathes, "death");
    if (cry) {
        source->PlayOneShot(cry);
        co_await Engine::WaitForSeconds{std::max(cry->length, 0.0)};
    }
    // Fetched again, because the source may have been destroyed while the cry was playing.
    source = audioSource.Get();
    if (!source) co_return;
    source->loop = true;
    if (bossBoil) source->PlayOneShot(bossBoil);
}

}  // namespace Quornix::AI
