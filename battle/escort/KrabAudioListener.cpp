/*
 * Plays the crab's start and stop sounds at its place and repeats the step sound on its own audio
 * source. PlayAudioKrabMove arms the repeat, Update restarts the source after every TimeOneStep,
 * and PlayAudioKrabStop ends it.
 */
#include "battle/escort/KrabAudioListener.h"

#include "battle/escort/FinaleSupport.h"

#include "foundation/audio/AudioController.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Time.h"

namespace Quornix::Battle {

using Finale::FrameTime;
using Finale::PlayAt;

void KrabAudioListener::Start() {
    if (!_krabAudioSource) _krabAudioSource.Reset(GetComponent<Engine::AudioSource>());
    if (auto* source = _krabAudioSource.Get()) source->priority = 210;
}

void KrabAudioListener::PlayAudioKrabStart() {
    PlayAt(AudioSystem::AudioClipTypeEnum::KrabStart, transform()->Position());
}

void KrabAudioListener::PlayAudioKrabStop() {
    PlayAt(AudioSystem::AudioClipTypeEnum::KrabEnd, transform()->Position());
    if (auto* source = _krabAudioSource.Get()) source->Stop();
    _isMove = false;
}

void KrabAudioListener::PlayAudioKrabMove() {
    _isMove = true;
    // Starting from 0 puts the first step sound a full interval after the cue.
    _timerOneStep = 0;
}

void KrabAudioListener::PlayAudioKrabRoll(int stateRoll) {
    Engine::AudioSource* source = _krabAudioSource.Get();
    // Any state but 0 switches to the slower walking steps; state 0 plays the roll, once only.
    if (stateRoll != 0) {
        currentClip = AudioSystem::AudioClipTypeEnum::KrabMove;
        if (source) source->Stop();
        TimeOneStep = ONE_STEP_TIME_ON_WALK;
        return;
    }
    if (_isStartRolling) return;
    _isStartRolling = true;
    currentClip = AudioSystem::AudioClipTypeEnum::KrabRoll;
    if (source) source->Play();
}

void KrabAudioListener::Update() {
    if (!_isMove) return;
    // The timer is tested before time is added: with 0.25 s frames and a 0.4 s step it reads 0,
    // 0.25, then 0.5, and the third frame plays.
    if (_timerOneStep >= TimeOneStep) {
        _timerOneStep = 0;
        ++restarts;
        if (auto* source = _krabAudioSource.Get()) {
            if (source->IsPlaying()) source->Stop();
            source->Play();
        }
    } else {
        _timerOneStep += FrameTime();
    }
}

}  // namespace Quornix::Battle
