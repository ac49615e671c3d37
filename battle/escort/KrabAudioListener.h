#pragma once
#include "foundation/audio/AudioClipTypeEnum.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"

namespace Quornix::Battle {

// The crab's own sounds, cued by its animations: a step sound repeated every 0.2 s while it turns and
// every 0.4 s once it walks, and the roll sound once in its life.
class KrabAudioListener : public Engine::Component {
public:
    static constexpr float ONE_STEP_TIME_ON_ROTATION = 0.2f;
    static constexpr float ONE_STEP_TIME_ON_WALK = 0.4f;
    Engine::Ref<Engine::AudioSource> _krabAudioSource;
    float TimeOneStep = ONE_STEP_TIME_ON_ROTATION;
    // The escort sound the own source holds (the step or the roll).
    AudioSystem::AudioClipTypeEnum CurrentClip() const { return currentClip; }
    int Restarts() const { return restarts; }

    void PlayAudioKrabStart();
    void PlayAudioKrabStop();
    void PlayAudioKrabMove();
    void PlayAudioKrabRoll(int stateRoll);
    bool IsMoving() const { return _isMove; }

protected:
    void Start() override;
    void Update() override;

private:
    float _timerOneStep = 0;
    bool _isMove = false;
    bool _isStartRolling = false;
    AudioSystem::AudioClipTypeEnum currentClip = AudioSystem::AudioClipTypeEnum::KrabMove;
    int restarts = 0;
};

}  // namespace Quornix::Battle
