#pragma once
#include <deque>

#include "platform/engine/CallLog.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace Quornix::Engine {

enum class ParticleSystemStopBehavior { StopEmittingAndClear = 0, StopEmitting = 1 };

// The particle system stand-in: play state, a simulated playback clock and a count of living particles.
// A non-looping system stops playing once `startDelay + duration` has run; its particles then live out
// their `startLifetime` (IsAlive). Nothing is drawn.
class ParticleSystem final : public Component {
public:
    double duration = 5;
    bool loop = true;
    bool playOnAwake = true;
    double startDelay = 0;
    float simulationSpeed = 1;
    bool useUnscaledTime = false;
    bool emissionEnabled = true;
    float rateOverTime = 10;
    int maxParticles = 1000;
    float startLifetime = 5;
    float startSpeed = 5;
    float startSize = 1;
    Color startColor = Color::White();

    // With children: every particle system below this object as well, as the engine does.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    void Emit(int count);
    // Runs the simulation forward by `seconds` (scaled by `simulationSpeed`), as the frame loop does.
    void Simulate(double seconds);

    bool IsPlaying() const { return playing && !paused; }
    bool IsPaused() const { return paused; }
    bool IsStopped() const { return !playing && !paused && ParticleCount() == 0; }
    bool IsEmitting() const { return IsPlaying() && emissionEnabled && elapsed >= startDelay; }
    bool IsAlive() const { return IsPlaying() || ParticleCount() > 0; }
    // Seconds into the current cycle of `duration`.
    double PlaybackTime() const;
    void SetPlaybackTime(double t);
    int ParticleCount() const { return alive; }
    long long TotalEmitted() const { return totalEmitted; }
    int PlayCount() const { return playCount; }
    const CallLog& Calls() const { return calls; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    template <class F>
    void ForSystems(bool withChildren, F&& fn);
    void DoPlay();
    void DoStop(ParticleSystemStopBehavior behavior);
    void DoClear();
    void Add(int count);
    void Age(double seconds);

    struct Batch {
        double age;
        int count;
    };
    bool playing = false;
    bool paused = false;
    double elapsed = 0;  // since Play, delay included
    double emissionDebt = 0;
    int alive = 0;
    long long totalEmitted = 0;
    int playCount = 0;
    std::deque<Batch> batches;
    CallLog calls;
};

}  // namespace Quornix::Engine
