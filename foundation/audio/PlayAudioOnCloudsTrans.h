#pragma once
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"

namespace Quornix::AudioSystem {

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
