#pragma once
#include <deque>
#include <memory>
#include <string>

#include "platform/engine/core/CallLog.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Resources.h"

namespace Quornix::Engine {

struct AudioOneShot {
    std::shared_ptr<AudioClip> clip;
    float volumeScale = 1;
    // Unscaled seconds since the application started, when it was asked for.
    double startedAt = 0;
    // Seconds still to sound.
    double remaining = 0;
};

// The audio source stand-in: what it would play and how. Playback runs on unscaled time, like the
// engine's audio (the time scale does not slow it; the listener's pause does). Nothing is heard.
class AudioSource final : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    // 0: heard the same everywhere (2D); 1: fully positional (3D).
    float spatialBlend = 0;
    bool mute = false;
    bool playOnAwake = true;
    bool ignoreListenerPause = false;
    float minDistance = 1;
    float maxDistance = 500;
    // 0 (most important) to 256; lower plays in preference when voices run short.
    int priority = 128;
    // Path of the mixer group the output goes to ("Master/SFX"); empty for straight to the listener.
    std::string outputAudioMixerGroup;

    void Play();
    void PlayDelayed(double delay);
    // Sounds `oneShot` once on top of whatever plays; recorded in OneShots(). A missing clip is logged.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1);
    void Stop();
    void Pause();
    void UnPause();

    // Playing the clip now; false once a non-looping clip has run its length (over |pitch|).
    bool IsPlaying() const { return playing && !paused && delayLeft <= 0; }
    bool IsPaused() const { return paused; }
    double PlaybackTime() const { return time; }
    void SetPlaybackTime(double t);
    // The volume the listener would get: 0 when muted.
    float EffectiveVolume() const;
    // One-shots still sounding.
    int ActiveOneShots() const;
    // Every one-shot asked for, oldest first (the last CallLog::Limit of them).
    const std::deque<AudioOneShot>& OneShots() const { return oneShots; }
    int PlayCount() const { return playCount; }
    const CallLog& Calls() const { return calls; }

    // Runs playback forward by `seconds` of unscaled time, as the frame loop does.
    void Advance(double seconds);

    // A temporary object at `position` that plays `clip` once and is destroyed when it ends.
    static AudioSource* PlayClipAtPoint(const std::shared_ptr<AudioClip>& clip, const Vector3& position,
                                        float volume = 1);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    double ClipLength() const { return clip ? clip->length : 0; }
    bool playing = false;
    bool paused = false;
    double time = 0;
    double delayLeft = 0;
    int playCount = 0;
    std::deque<AudioOneShot> oneShots;
    CallLog calls;
};

}  // namespace Quornix::Engine
