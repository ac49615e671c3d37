#pragma once
#include <vector>

#include "platform/engine/core/CallLog.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/LayerMask.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/physics/Collider.h"

namespace Quornix::Engine {

enum class ParticleSystemStopBehavior { StopEmittingAndClear = 0, StopEmitting = 1 };

// One particle's hit on a collider: where, the surface normal there and the particle's velocity then.
struct ParticleCollisionEvent {
    Vector3 intersection{0};
    Vector3 normal{0};
    Vector3 velocity{0};
    Ref<Collider> colliderComponent;
};

// The particle system stand-in: play state, a simulated playback clock and a count of living particles.
// A non-looping system stops playing once `startDelay + duration` has run; its particles then live out
// their `startLifetime` (IsAlive). Nothing is drawn.
//
// Collision module: with `collisionEnabled`, the particles of one emission fly together in world space,
// leaving the system's position along its forward at `startSpeed` and falling by gravity times
// `gravityModifier`; they stop at the first collider of `collidesWith` they meet (triggers aside), their
// centres `collisionRadius` short of its surface along their path, which is the reported intersection. Each
// frame's hits are reported to the components of the system's object through OnParticleCollision, once
// per object hit, and read there with GetCollisionEvents.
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
    bool collisionEnabled = false;
    LayerMask collidesWith = LayerMask::Everything();
    float gravityModifier = 0;
    float collisionRadius = 0.05f;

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
    // This frame's hits on `other`, one event per emission that hit it; fills `events` and returns how many.
    int GetCollisionEvents(const GameObject* other, std::vector<ParticleCollisionEvent>& events) const;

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
    void ReserveBatches();
    void Add(int count);
    void Age(double seconds);
    void Advance(double seconds);
    void Move(double seconds);
    void ReportCollisions();

    struct Batch {
        double age;
        int count;
        Vector3 position{0};
        Vector3 velocity{0};
        bool flying = false;
    };
    bool playing = false;
    bool paused = false;
    double elapsed = 0;  // since Play, delay included
    double emissionDebt = 0;
    int alive = 0;
    long long totalEmitted = 0;
    int playCount = 0;
    // Oldest first; kept for their room, so an effect played again and again allocates nothing.
    std::vector<Batch> batches;
    std::vector<ParticleCollisionEvent> frameHits;
    std::vector<Ref<GameObject>> hitObjects;
    std::vector<Ref<Component>> receivers;
    CallLog calls;
};

}  // namespace Quornix::Engine
