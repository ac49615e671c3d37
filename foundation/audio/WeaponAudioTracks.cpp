/*
 * Sounds a weapon's shots by asking its owner for clips from the weapon's set. The looping variant
 * remembers its source and _isShoot, so further shots are ignored until the attack ends or is
 * reset; the one-shot variant keeps no state and plays on each call.
 */
#include "foundation/audio/WeaponAudioTracks.h"

namespace Quornix::AudioSystem {

bool WeaponAudioLoopShoot::PlayAudioClip(AudioClipTypeEnum kind, Engine::AudioSource*& source) {
    source = nullptr;
    return _audioController &&
           _audioController->PlayAudioClipNamesInRandom(false, kind, _weaponAudioClips, source);
}

void WeaponAudioLoopShoot::PlayAudioShoot() {
    if (_isShoot) return;
    Engine::AudioSource* source = nullptr;
    // _isShoot is set only with a source in hand, so a failed play can be tried again.
    if (!PlayAudioClip(AudioClipTypeEnum::GunShoot, source) || !source) return;
    _isShoot = true;
    _curAudioSource.Reset(source);
    source->loop = true;
}

void WeaponAudioLoopShoot::EndAudioShoot() {
    if (!_isShoot) return;
    // The loop must stop before the end sound is requested.
    StopLooping();
    Engine::AudioSource* source = nullptr;
    PlayAudioClip(AudioClipTypeEnum::GunEndShoot, source);
}

void WeaponAudioLoopShoot::StopLooping() {
    if (!_isShoot) return;
    _isShoot = false;
    if (Engine::AudioSource* s = _curAudioSource.Get()) {
        s->loop = false;
        s->Stop();
    }
}

bool WeaponAudioOneShoot::PlayAudioClip(AudioClipTypeEnum kind, Engine::AudioSource*& source) {
    source = nullptr;
    return _audioController &&
           _audioController->PlayAudioClipNamesInRandom(true, kind, _weaponAudioClips, source);
}

void WeaponAudioOneShoot::PlayAudioShoot() {
    Engine::AudioSource* source = nullptr;
    PlayAudioClip(AudioClipTypeEnum::GunShoot, source);
}

}  // namespace Quornix::AudioSystem
