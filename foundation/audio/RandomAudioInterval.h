#pragma once
#include "foundation/audio/AudioController.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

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

// Starts its source on every trigger contact unless it plays already.
class DropAudioCollision : public Engine::Component {
public:
    Engine::Ref<Engine::AudioSource> DropAudioSource;

    void OnTriggerEnter(Engine::Collider* other) override;

protected:
    void Start() override;
};

// A sound an interactive map object keeps playing for TimePlayLoop seconds after each hit.
class PlayAudioOnCloudsTrans : public Engine::Component {
public:
    Engine::Ref<Engine::AudioSource> CurrentSource;
    float TimePlayLoop = 1;

    // A hit: the countdown starts again; the sound starts unless it plays already.
    void PlayAudio();
    bool IsPlaying() const { return _isPlay; }

protected:
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    double _timerPlayLoop = 0;
    bool _isPlay = false;
    bool _isFirstEnable = true;
};

}  // namespace Quornix::AudioSystem
