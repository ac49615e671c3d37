/*
 * Uses the disabling of a pooled egg as its moment of impact: the first one only builds the sound,
 * and each later one takes an effect from the pool at the egg's position and plays the sound.
 */
#include "heroes/explosions/EggExplosion.h"

#include "foundation/pools/LocalObjectPool.h"
#include "platform/engine/core/Transform.h"

namespace Quornix::Heroes {

void EggExplosion::OnDisable() {
    if (!sound) {
        // The pool making the copy: only the sound is set up.
        sound = std::make_unique<AudioSystem::RandomAudioInterval>(
            AudioSystem::AudioClipTypeEnum::CastleExplosion, transform(), TimeExplosionInterval.x,
            TimeExplosionInterval.y, AudioSystem::AudioController::DefaultExplosionAudioParams);
        return;
    }
    ++explosions;
    Foundation::LocalObjectPool::GetObjectFromPool(EGG_EXPLOSION_NAME, transform()->Position(),
                                                   Engine::Quat::Identity(), 0);
    sound->PlayAudio();
}

void EggExplosion::Update() {
    // The sound is null until the first disable has built it.
    if (sound) sound->UpdateTimer();
}

}  // namespace Quornix::Heroes
