#pragma once
#include "foundation/audio/AudioController.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Transform.h"

namespace Quornix::AudioSystem {

// A battle sound of one kind that repeats at random pauses; the owner calls UpdateTimer and PlayAudio
// once a frame.
class RandomAudioInterval {
public:
    RandomAudioInterval(AudioClipTypeEnum kind, Engine::Transform* where, float shortestPause,
                        float longestPause, ACParams params = AudioController::DefaultAudioParams);

    void UpdateTimer();
    void PlayAudio();
    float CurrentPause() const { return _curTimeAudio; }

private:
    AudioClipTypeEnum _audioClipType;
    Engine::Ref<Engine::Transform> _curTransform;
    float _timeIntervalMin, _timeIntervalMax;
    float _curTimeAudio;
    double _timerAudio = 0;
    ACParams _audioParams;
};

}  // namespace Quornix::AudioSystem
