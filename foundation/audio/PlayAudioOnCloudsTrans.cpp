/*
 * PlayAudio resets a timer that Update advances by frame time, stopping the source once it passes
 * TimePlayLoop. _isPlay links the two, so a repeated hit prolongs the sound without restarting it.
 */
#include "foundation/audio/PlayAudioOnCloudsTrans.h"

#include "platform/engine/core/Time.h"

namespace Quornix::AudioSystem {

void PlayAudioOnCloudsTrans::PlayAudio() {
    _timerPlayLoop = 0;
    if (_isPlay) return;
    _isPlay = true;
    if (Engine::AudioSource* s = CurrentSource.Get()) s->Play();
}

void PlayAudioOnCloudsTrans::Update() {
    if (!_isPlay) return;
    if (_timerPlayLoop > TimePlayLoop) {
        _isPlay = false;
        if (Engine::AudioSource* s = CurrentSource.Get()) s->Stop();
    } else {
        _timerPlayLoop += Engine::Time::DeltaTime();
    }
}

void PlayAudioOnCloudsTrans::OnEnable() {
    // The first enable is swallowed; only later ones start the source.
    if (_isFirstEnable) {
        _isFirstEnable = false;
        return;
    }
    if (Engine::AudioSource* s = CurrentSource.Get()) s->Play();
}

void PlayAudioOnCloudsTrans::OnDisable() {
    if (Engine::AudioSource* s = CurrentSource.Get()) s->Stop();
}

}  // namespace Quornix::AudioSystem
