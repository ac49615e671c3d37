/*
 * UpdateTimer adds up frame time, and PlayAudio plays the sound at the transform's position once
 * that time exceeds the current pause. The first pause is drawn in the constructor, so the first
 * sound waits too.
 */
#include "foundation/audio/RandomAudioInterval.h"

#include "platform/engine/core/Random.h"
#include "platform/engine/core/Time.h"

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
    // Timer and pause are renewed before the null checks, so a missing controller or transform
    // costs this turn instead of retrying every frame.
    _timerAudio = 0;
    _curTimeAudio = Engine::Random::RangeFloat(_timeIntervalMin, _timeIntervalMax);
    AudioController* controller = AudioController::Instance();
    Engine::Transform* where = _curTransform.Get();
    if (controller && where)
        controller->PlayControllerClipInPoint(_audioClipType, where->Position(), _audioParams);
}

}  // namespace Quornix::AudioSystem
