/*
 * Simulates playback as bookkeeping: play requests are logged and set a playback clock, and
 * Advance moves that clock, the start delay and the one-shots' remaining seconds forward. Update
 * feeds Advance with the frame's unscaled time unless the listener is paused. The clip and the
 * one-shots count separately, so Pause holds the clip while one-shots keep running down; Stop and
 * OnDisable end both.
 */
#include "platform/engine/audio/AudioSource.h"

#include <cmath>

#include "platform/engine/audio/AudioListener.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Time.h"

namespace Quornix::Engine {

namespace {
std::string_view ClipName(const std::shared_ptr<AudioClip>& c) {
    return c ? std::string_view(c->name) : std::string_view("(none)");
}
}  // namespace

void AudioSource::Play() {
    PlayDelayed(0);
}

// Logs before the clip check, so a request without a clip still shows in Calls() as "(none)",
// though playCount does not rise.
void AudioSource::PlayDelayed(double delay) {
    if (delay > 0)
        calls.Add("PlayDelayed ", ClipName(clip), " ", CallLog::NumberText(delay));
    else
        calls.Add("Play ", ClipName(clip));
    if (!clip) {
        Log::Warning("AudioSource on '" + Name() + "' was asked to play without a clip");
        playing = false;
        return;
    }
    playing = true;
    paused = false;
    time = 0;
    // IsPlaying() stays false until Advance has used this up; a negative delay counts as none.
    delayLeft = std::max(0.0, delay);
    ++playCount;
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) {
        Log::Warning("AudioSource on '" + Name() + "' was asked for a one-shot without a clip");
        return;
    }
    calls.Add("PlayOneShot ", oneShot->name, " ", CallLog::NumberText(volumeScale));
    double rate = std::fabs(pitch);
    // A 3 s clip at pitch -1.5 lasts 3 / 1.5 = 2 s; at pitch 0 the plain length stands in, which
    // avoids dividing by zero.
    double remaining = rate > 0 ? oneShot->length / rate : oneShot->length;
    if (oneShots.size() == CallLog::Limit) oneShots.pop_front();
    oneShots.push_back({oneShot, volumeScale, Time::UnscaledSinceStart(), remaining});
}

void AudioSource::Stop() {
    calls.Add("Stop");
    playing = false;
    paused = false;
    time = 0;
    delayLeft = 0;
    // Stopping a source silences its one-shots too.
    for (auto& s : oneShots) s.remaining = 0;
}

void AudioSource::Pause() {
    calls.Add("Pause");
    if (playing) paused = true;
}

void AudioSource::UnPause() {
    calls.Add("UnPause");
    paused = false;
}

void AudioSource::SetPlaybackTime(double t) {
    double length = ClipLength();
    // The inner max keeps the upper bound from falling below 0, which clamp requires; without a
    // clip the position is 0.
    time = std::clamp(t, 0.0, std::max(0.0, length));
}

float AudioSource::EffectiveVolume() const {
    if (mute) return 0;
    return Mathf::Clamp01(volume) * AudioListener::Volume();
}

int AudioSource::ActiveOneShots() const {
    int n = 0;
    for (const auto& s : oneShots) n += s.remaining > 0 ? 1 : 0;
    return n;
}

void AudioSource::Advance(double seconds) {
    if (seconds <= 0) return;
    // Comes before the early returns, so one-shots run out even while the clip is stopped, paused
    // or delayed.
    for (auto& s : oneShots) s.remaining = std::max(0.0, s.remaining - seconds);
    if (!playing || paused) return;
    if (delayLeft > 0) {
        // A step that outlasts the delay gives the rest to the clip: with 0.25 s left, a 1 s step
        // plays 0.75 s.
        double used = std::min(delayLeft, seconds);
        delayLeft -= used;
        seconds -= used;
        if (seconds <= 0) return;
    }
    double length = ClipLength();
    time += seconds * std::fabs(pitch);
    if (time < length) return;
    if (loop && length > 0) {
        // Keeps the overshoot: a 2 s clip that reached 5 s goes on from 1 s.
        time = std::fmod(time, length);
    } else {
        playing = false;
        time = 0;
    }
}

void AudioSource::Update() {
    if (AudioListener::Paused() && !ignoreListenerPause) return;
    Advance(Time::UnscaledDeltaTime());
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    // A disabled source falls silent, as in the engine.
    playing = false;
    paused = false;
    time = 0;
    for (auto& s : oneShots) s.remaining = 0;
}

// The returned pointer is valid only until the object is destroyed. At time scale 0.5 a 4 s clip
// gets a delay of 2 scaled seconds; the scale is read once, here.
AudioSource* AudioSource::PlayClipAtPoint(const std::shared_ptr<AudioClip>& clip, const Vector3& position,
                                          float volume) {
    if (!clip) {
        Log::Warning("PlayClipAtPoint was asked to play no clip");
        return nullptr;
    }
    AudioSource* source = nullptr;
    GameObject* go = GameObject::Build("One shot audio", [&](GameObject& o) {
        o.transform()->SetPosition(position);
        source = o.AddComponent<AudioSource>();
        source->clip = clip;
        source->volume = volume;
        source->spatialBlend = 1;
        source->playOnAwake = false;
    });
    source->Play();
    // Destroy delays run on scaled time; the clip on unscaled, so the delay follows the time scale.
    Object::Destroy(go, clip->length * std::max(Time::TimeScale(), 0.01));
    return source;
}

}  // namespace Quornix::Engine
