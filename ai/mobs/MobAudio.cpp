/*
 * Plays a creature's sounds through one audio source, with a random clip from the matching list
 * for hits, deaths, attacks and footsteps. playingDamage records that a hit sound was started and
 * not since replaced by an attack, flight or stop, which lets GetDamage tell its own sound from
 * others. Footsteps run as a coroutine from StartMove to EndMove.
 */
#include "ai/mobs/MobAudio.h"

#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Random.h"

namespace Quornix::AI {

void MobAudio::Awake() {
    if (!audioSource) audioSource.Reset(GetComponent<Engine::AudioSource>());
}

MobAudio::Clip MobAudio::Pick(const std::vector<Clip>& clips, const char* list) const {
    if (clips.empty()) {
        Engine::Log::Error(std::string("[Mob] ") + gameObject()->Name() + " has no " + list + " sounds");
        return nullptr;
    }
    // This relies on RangeInt leaving out its upper bound: with three clips the index must be 0, 1
    // or 2.
    return clips[static_cast<std::size_t>(Engine::Random::RangeInt(0, static_cast<int>(clips.size())))];
}

void MobAudio::StopPlay() {
    playingDamage = false;
    if (Engine::AudioSource* source = audioSource.Get()) {
        source->loop = false;
        source->Stop();
    }
}

void MobAudio::StartFly() {
    playingDamage = false;
    Engine::AudioSource* source = audioSource.Get();
    if (!source) return;
    source->loop = true;
    if (fly) source->PlayOneShot(fly);
}

void MobAudio::GetDamage() {
    Engine::AudioSource* source = audioSource.Get();
    // Both tests are needed: the flag stays set after the clip ends, and IsPlaying alone would let
    // other sounds hold back a hit.
    if (!source || (playingDamage && source->IsPlaying())) return;
    Clip clip = Pick(damages, "hit");
    if (!clip) return;
    playingDamage = true;
    // A loop left on by StartFly would keep the hit clip playing and the test above closed to
    // later hits.
    source->loop = false;
    source->clip = std::move(clip);
    source->Play();
}

void MobAudio::Death() {
    Engine::AudioSource* source = audioSource.Get();
    if (!source) return;
    source->loop = false;
    if (Clip clip = Pick(deathes, "death")) source->PlayOneShot(clip);
}

void MobAudio::Attack() {
    playingDamage = false;
    Engine::AudioSource* source = audioSource.Get();
    if (!source) return;
    source->loop = false;
    if (Clip clip = Pick(attacks, "attack")) source->PlayOneShot(clip);
}

void MobAudio::StartMove() {
    if (moves.empty()) return;
    // Ends a running loop first; otherwise two would play steps at once and EndMove could stop
    // only the newer.
    EndMove();
    moveCoroutine = StartCoroutine(Move());
}

void MobAudio::EndMove() {
    if (moveCoroutine) StopCoroutine(moveCoroutine);
    moveCoroutine = {};
}

Engine::Routine MobAudio::Move() {
    for (;;) {
        Clip clip = Pick(moves, "footstep");
        if (!clip) co_return;
        if (Engine::AudioSource* source = audioSource.Get()) source->PlayOneShot(clip);
        // A clip of no length would spin in one frame.
        co_await Engine::WaitForSeconds{std::max(clip->length, 0.05)};
    }
}

}  // namespace Quornix::AI
