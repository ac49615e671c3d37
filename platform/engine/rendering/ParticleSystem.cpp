/*
 * Simulates particles in batches: those emitted together share an age and, with collisions on, a
 * position and velocity. Update hands the frame's time to Simulate, which ages, moves, emits and
 * then reports hits. Batches stay in order of emission, `alive` is the sum of their counts, and
 * `frameHits` keeps the last step's hits until the next step or a clear.
 */
#include "platform/engine/rendering/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/physics/Physics.h"

namespace Quornix::Engine {

template <class F>
void ParticleSystem::ForSystems(bool withChildren, F&& fn) {
    if (!withChildren) {
        fn(*this);
        return;
    }
    gameObject()->ForEachComponentInChildren<ParticleSystem>(fn, true);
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
        // Pausing needs a running system: DoPlay takes `paused` as a sign to resume and would not
        // set `playing`.
        if (s.playing) s.paused = true;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSystems(withChildren, [](ParticleSystem& s) {
        s.calls.Add("Clear");
        s.DoClear();
    });
}

void ParticleSystem::DoPlay() {
    calls.Add("Play");
    // Resuming keeps the elapsed time and emission debt and does not count as a new play.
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
    ReserveBatches();
}

void ParticleSystem::ReserveBatches() {
    // The rate emits at most one batch a frame, each of one particle or more: no more batches live at once
    // than the particles emitted over one lifetime (over the duration, for a system that does not loop).
    // Taken when a play starts, so the emitting frames find their room.
    if (!emissionEnabled || !(rateOverTime > 0) || maxParticles <= 0) return;
    // A looping system with lifetime 5, rate 10 and a high particle limit gets ceil(50) + 1 = 51
    // batches of room.
    double window = std::max(0.0, static_cast<double>(startLifetime));
    if (!loop) window = std::min(window, std::max(0.0, duration));
    const double most = std::min(static_cast<double>(maxParticles), std::ceil(window * rateOverTime) + 1);
    const auto room = static_cast<std::size_t>(most);
    if (batches.capacity() < room) batches.reserve(room);
}

void ParticleSystem::DoStop(ParticleSystemStopBehavior behavior) {
    calls.Add(behavior == ParticleSystemStopBehavior::StopEmittingAndClear ? "StopAndClear" : "Stop");
    // This ends emission alone; particles already out go on ageing and moving in Simulate unless
    // they are cleared.
    playing = false;
    paused = false;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) DoClear();
}

void ParticleSystem::DoClear() {
    batches.clear();
    frameHits.clear();
    alive = 0;
}

void ParticleSystem::Emit(int count) {
    calls.Add("Emit ", CallLog::NumberText(count));
    Add(count);
}

void ParticleSystem::Add(int count) {
    // With a limit of 100 and 95 alive, a request for 10 adds 5, and the rest is dropped, not
    // owed. The inner max covers a limit lowered below the number alive.
    count = std::min(count, std::max(0, maxParticles - alive));
    if (count <= 0) return;
    Batch batch{0, count};
    if (collisionEnabled) {
        batch.position = transform()->Position();
        batch.velocity = transform()->Forward() * startSpeed;
        batch.flying = true;
    }
    batches.push_back(batch);
    alive += count;
    totalEmitted += count;
}

void ParticleSystem::Age(double seconds) {
    for (auto& b : batches) b.age += seconds;
    auto end = batches.begin();
    // New batches join at the back with age 0 and all age alike, so the oldest are in front and
    // the walk can stop at the first one still living.
    while (end != batches.end() && end->age >= startLifetime) {
        alive -= end->count;
        ++end;
    }
    batches.erase(batches.begin(), end);
}

void ParticleSystem::Move(double seconds) {
    const Vector3 gravity = Physics::Gravity() * gravityModifier;
    const float dt = static_cast<float>(seconds);
    for (Batch& b : batches) {
        if (!b.flying) continue;
        // Velocity changes before position: from rest, with gravity -10 and dt 0.1, velocity
        // becomes -1 and the step is -0.1.
        b.velocity += gravity * dt;
        const Vector3 step = b.velocity * dt;
        const float length = glm::length(step);
        // A zero step has no direction and would divide by zero below; written this way, the test
        // also skips NaN.
        if (!(length > 0)) continue;
        const Vector3 direction = step / length;
        const float radius = std::max(0.0f, collisionRadius);
        RaycastHit hit;
        // The ray reaches a radius past the step, so a step of 0.5 with radius 0.1 casts 0.6. On a
        // hit nearer than the radius, the batch backs off by the hit distance at most, which
        // leaves it where it began.
        if (Physics::Raycast(b.position, direction, hit, length + radius, collidesWith,
                             QueryTriggerInteraction::Ignore)) {
            // The particles' centres stop a radius short of the surface, where the hit is reported.
            b.position = hit.point - direction * std::min(radius, hit.distance);
            // A batch that has hit rests there until its lifetime ends and is not cast again, so
            // it yields one collision.
            b.flying = false;
            frameHits.push_back({b.position, hit.normal, b.velocity, Ref<Collider>(hit.collider)});
        } else {
            b.position += step;
        }
    }
}

void ParticleSystem::ReportCollisions() {
    if (frameHits.empty()) return;
    // Each object is listed once, however many batches struck it: three hits on two objects make
    // two messages per enabled receiver.
    hitObjects.clear();
    for (const auto& e : frameHits) {
        GameObject* other = e.colliderComponent ? e.colliderComponent->gameObject() : nullptr;
        if (other && std::find(hitObjects.begin(), hitObjects.end(), other) == hitObjects.end())
            hitObjects.emplace_back(other);
    }
    // A receiver may add or remove components; the list is taken once. The lists are kept for their room,
    // taken out while the receivers run (one may simulate this system again, or destroy it).
    const LifeWatch life = Life().Watch();
    auto objects = std::exchange(hitObjects, {});
    auto calling = std::exchange(receivers, {});
    calling.clear();
    for (const auto& c : gameObject()->Components()) calling.emplace_back(c.get());
    // Both ends are tested before each message, since an earlier receiver may have destroyed or
    // disabled one.
    for (const auto& other : objects)
        for (const auto& receiver : calling)
            if (receiver && other && receiver->Enabled()) receiver->OnParticleCollision(other.Get());
    // Once this system is destroyed its members must not be touched; the lists being walked are
    // locals and remain valid.
    if (!life.Alive()) return;
    hitObjects = std::move(objects);
    receivers = std::move(calling);
}

int ParticleSystem::GetCollisionEvents(const GameObject* other,
                                       std::vector<ParticleCollisionEvent>& events) const {
    events.clear();
    for (const auto& e : frameHits)
        if (e.colliderComponent && e.colliderComponent->gameObject() == other) events.push_back(e);
    return static_cast<int>(events.size());
}

// With delay 1, duration 5 and 13 elapsed, t is 12: a looping system reports 2, one that does not
// loop reports 5.
double ParticleSystem::PlaybackTime() const {
    double t = std::max(0.0, elapsed - startDelay);
    if (duration <= 0) return 0;
    return loop ? std::fmod(t, duration) : std::min(t, duration);
}

void ParticleSystem::SetPlaybackTime(double t) {
    // Lands past the start delay and emits nothing for the time skipped. The value is not wrapped
    // here, so 12 on a loop of 5 reads back as 2.
    elapsed = startDelay + std::max(0.0, t);
}

void ParticleSystem::Simulate(double seconds) {
    double dt = std::max(0.0, seconds * simulationSpeed);
    if (paused || dt <= 0) return;
    // Cleared after the early return, so a paused system keeps the hits of its last step.
    frameHits.clear();
    // Ageing comes first to free room under the particle limit. Emission follows ageing and
    // moving, so new batches start at age 0 and first move in the next step.
    Age(dt);
    if (collisionEnabled) Move(dt);
    if (playing) Advance(dt);
    ReportCollisions();
}

void ParticleSystem::Advance(double dt) {
    // Clamping both ends counts just the time after the delay. With delay 1, elapsed 0.9 and dt
    // 0.3, `before` is 0 and `after` 0.2; at rate 12 that owes 2.4 particles, so 2 are added and
    // 0.4 carries over.
    double before = std::max(0.0, elapsed - startDelay);
    elapsed += dt;
    double after = std::max(0.0, elapsed - startDelay);
    if (!loop) after = std::min(after, std::max(0.0, duration));
    if (emissionEnabled && after > before) {
        emissionDebt += (after - before) * rateOverTime;
        int whole = static_cast<int>(std::floor(emissionDebt));
        emissionDebt -= whole;
        // Add is used instead of Emit so that emission by rate leaves no entries in the call log.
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
    // Called directly, so disabling clears the particles without logging a call.
    DoClear();
}

}  // namespace Quornix::Engine
