/*
 * Simulates play state, emission and particle ageing without drawing. Update feeds frame time to
 * Simulate, which ages existing batches, advances the clock and emits what the rate has earned.
 * Particles are counted in batches of equal age, and `alive` must stay the sum of the batch
 * counts. The public controls apply the Do methods to this system or to its children as well.
 */
#include "platform/engine/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace Quornix::Engine {

template <class F>
void ParticleSystem::ForSystems(bool withChildren, F&& fn) {
    if (!withChildren) {
        fn(*this);
        return;
    }
    for (ParticleSystem* system : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) fn(*system);
}

void ParticleSystem::Play(bool withChildren) {
    ForSystems(withChildren, [](ParticleSystem& s) { s.DoPlay(); });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    ForSystems(withChildren, [behavior](ParticleSystem& s) { s.DoStop(behavior); });
}

void ParticleSystem::Pause(bool withChildren) {
    ForSystems(withChildren, [](ParticleSystem& s) {
        s.calls.Add("Pause");
        if (s.playing) s.paused = true;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSystems(withChildren, [](ParticleSystem& s) {
        s.calls.Add("Clear");
        s.DoClear();
    });
}

// Resuming from pause keeps the clock and the emission debt; only a fresh start resets them and
// raises playCount.
void ParticleSystem::DoPlay() {
    calls.Add("Play");
    if (paused) {
        paused = false;
        return;
    }
    // Playing again while playing changes nothing, as in the engine.
    if (playing) return;
    playing = true;
    elapsed = 0;
    emissionDebt = 0;
    ++playCount;
}

void ParticleSystem::DoStop(ParticleSystemStopBehavior behavior) {
    calls.Add(behavior == ParticleSystemStopBehavior::StopEmittingAndClear ? "StopAndClear" : "Stop");
    playing = false;
    paused = false;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) DoClear();
}

void ParticleSystem::DoClear() {
    batches.clear();
    alive = 0;
}

void ParticleSystem::Emit(int count) {
    calls.Add("Emit " + std::to_string(count));
    Add(count);
}

void ParticleSystem::Add(int count) {
    // Limits the batch to the free room: with a maximum of 1000 and 995 alive, a request for 10
    // adds 5.
    count = std::min(count, std::max(0, maxParticles - alive));
    if (count <= 0) return;
    batches.push_back({0, count});
    alive += count;
    totalEmitted += count;
}

void ParticleSystem::Age(double seconds) {
    for (auto& b : batches) b.age += seconds;
    // New batches join at the back with age 0 and all age equally, so the front is always the
    // oldest and checking it is enough.
    while (!batches.empty() && batches.front().age >= startLifetime) {
        alive -= batches.front().count;
        batches.pop_front();
    }
}

// With delay 1, duration 5 and 13 seconds elapsed, a looping system reports 2 and a non-looping
// one 5.
double ParticleSystem::PlaybackTime() const {
    double t = std::max(0.0, elapsed - startDelay);
    if (duration <= 0) return 0;
    return loop ? std::fmod(t, duration) : std::min(t, duration);
}

void ParticleSystem::SetPlaybackTime(double t) {
    elapsed = startDelay + std::max(0.0, t);
}

void ParticleSystem::Simulate(double seconds) {
    double dt = std::max(0.0, seconds * simulationSpeed);
    if (paused || dt <= 0) return;
    // Ageing comes before the playing check, so particles left after a stop still die out.
    Age(dt);
    if (!playing) return;
    double before = std::max(0.0, elapsed - startDelay);
    elapsed += dt;
    double after = std::max(0.0, elapsed - startDelay);
    // Emission ends exactly at the duration: a step from 4.9 to 5.1 of a 5 second run earns only
    // 0.1 seconds.
    if (!loop) after = std::min(after, std::max(0.0, duration));
    if (emissionEnabled && after > before) {
        emissionDebt += (after - before) * rateOverTime;
        // The fraction carries over: at rate 10, steps of 0.25 seconds emit 2, then 3.
        int whole = static_cast<int>(std::floor(emissionDebt));
        emissionDebt -= whole;
        Add(whole);
    }
    if (!loop && elapsed >= startDelay + duration) playing = false;
}

void ParticleSystem::Update() {
    Simulate(useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) DoPlay();
}

void ParticleSystem::OnDisable() {
    // A deactivated system is gone from the screen: it stops and its particles with it.
    playing = false;
    paused = false;
    DoClear();
}

}  // namespace Quornix::Engine
