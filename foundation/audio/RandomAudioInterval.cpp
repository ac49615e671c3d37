#include "foundation/audio/RandomAudioInterval.h"

#include "platform/engine/Random.h"
#include "platform/engine/Time.h"

namespace Quornix::AudioSystem {

RandomAudioInterval::RandomAudioInterval(AudioClipTypeEnum kind, Engine::Transform* where,
                                         float shortestPause, float longestPause, ACParams params)
    : _audioClipType(kind),
      _curTransform(where),
      _timeIntervalMin(shortestPause),
      _timeIntervalMax(longestPause),
      _curTimeAudio(Engine::Random::RangeFloat(shortestPause, longestPause)),
      _audioParams(params) {}

void RandomAudioInterval::UpdateTimer() {
    _timerAudio += Engine::Time::DeltaTime();
}

void RandomAudioInterval::PlayAudio() {
    if (_timerAudio <= _curTimeAudio) return;
    _timerAudio = 0;
    _curTimeAudio = Engine::Random::RangeFloat(_timeIntervalMin, _timeIntervalMax);
    AudioController* controller = AudioController::Instance();
    Engine::Transform* where = _curTransform.Get();
    if (controller && where)
        controller->PlayControllerClipInPoint(_audioClipType, where->Position(), _audioParams);
}

void DropAudioCollision::Start() {
    if (Engine::AudioSource* s = DropAudioSource.Get()) s->priority = 250;
}

void DropAudioCollision::OnTriggerEnter(Engine::Collider*) {
    if (Engine::AudioSource* s = DropAudioSource.Get(); s && !s->IsPlaying()) s->Play();
}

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
