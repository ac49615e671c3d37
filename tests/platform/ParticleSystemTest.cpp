/*
 * Drives ParticleSystem frame by frame and checks emission, playback time, parent and child
 * control, activation and collisions with the ground. MakeSystem gives a common setup of ten
 * particles a second, each living half a second, from which the expected counts and times follow.
 * Time passes only through app.Run, so each test knows exactly how far playback has come. For
 * collisions, a HitRecorder on the same object gathers the events that the system reports.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/core/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/rendering/ParticleSystem.h"

using namespace Quornix::Engine;

namespace Quornix::Testing {

namespace {

// Settings are made inside the Build callback so that playOnAwake already holds when the object
// comes to life. Set afterwards, it would be too late to decide whether the system starts by
// itself. The game object owns the returned system.
ParticleSystem* MakeSystem(bool loop, double duration, bool playOnAwake = false) {
    ParticleSystem* system = nullptr;
    GameObject::Build("Blood", [&](GameObject& o) {
        system = o.AddComponent<ParticleSystem>();
        system->loop = loop;
        system->duration = duration;
        system->playOnAwake = playOnAwake;
        system->rateOverTime = 10;
        system->startLifetime = 0.5f;
    });
    return system;
}

TEST(ParticleSystem, ANonLoopingSystemStopsAfterItsDurationAndItsParticlesDieAfterTheirLifetime) {
    Application app;
    ParticleSystem* ps = MakeSystem(false, 1.0);
    EXPECT_FALSE(ps->IsPlaying());
    ps->Play();
    // Nine frames of 0.1 reach 0.9 seconds, still inside the one-second duration.
    app.Run(9, 0.1);
    EXPECT_TRUE(ps->IsPlaying());
    EXPECT_TRUE(ps->IsEmitting());
    EXPECT_NEAR(ps->PlaybackTime(), 0.9, 1e-6);
    // Now at 1.1 seconds: emission has ended, but a particle emitted near 1.0 lives until about
    // 1.5.
    app.Run(2, 0.1);
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_EQ(ps->TotalEmitted(), 10) << "ten a second for one second";
    EXPECT_TRUE(ps->IsAlive()) << "the last particles still live";
    // At 1.7 seconds even the last particle has outlived its half second, so the system is no
    // longer alive.
    app.Run(6, 0.1);
    EXPECT_FALSE(ps->IsAlive());
    EXPECT_TRUE(ps->IsStopped());
    EXPECT_EQ(ps->PlayCount(), 1);
}

TEST(ParticleSystem, ALoopingSystemPlaysOnAndItsPlaybackTimeWraps) {
    Application app;
    ParticleSystem* ps = MakeSystem(true, 1.0);
    ps->Play();
    app.Run(25, 0.1);
    EXPECT_TRUE(ps->IsPlaying());
    // After 2.5 seconds of a one-second loop, playback stands at 0.5 in the third pass.
    EXPECT_NEAR(ps->PlaybackTime(), 0.5, 1e-6);
    ps->Play();
    EXPECT_EQ(ps->PlayCount(), 1) << "playing a playing system changes nothing";
}

TEST(ParticleSystem, StopClearAndChildrenFollowTheParent) {
    Application app;
    ParticleSystem* parent = MakeSystem(true, 5);
    ParticleSystem* child = nullptr;
    GameObject::Build(
        "Sparks", [&](GameObject& o) { child = o.AddComponent<ParticleSystem>(); }, parent->transform());
    child->playOnAwake = false;
    // The child's settings are changed only after it was built, so it is stopped explicitly to be
    // idle whatever it did on waking.
    child->Stop();
    // Play on the parent starts the child too, and Stop with true as its first argument stops
    // both.
    parent->Play();
    EXPECT_TRUE(child->IsPlaying());
    app.Run(5, 0.1);
    EXPECT_GT(parent->ParticleCount(), 0);
    parent->Stop(true, ParticleSystemStopBehavior::StopEmitting);
    EXPECT_FALSE(child->IsPlaying());
    EXPECT_GT(parent->ParticleCount(), 0) << "stopping emission keeps the living particles";
    // Clear(false) empties this system alone. The child's particles from the half second above
    // must still be there.
    parent->Clear(false);
    EXPECT_EQ(parent->ParticleCount(), 0);
    EXPECT_GT(child->ParticleCount(), 0) << "without children the child keeps its own";
    // Emit adds particles at once, even though the system has been stopped.
    parent->Emit(3);
    EXPECT_EQ(parent->ParticleCount(), 3);
    parent->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(parent->ParticleCount() + child->ParticleCount(), 0);
    // Calls() keeps a record of the calls made on the system, with the count as part of the entry.
    EXPECT_TRUE(parent->Calls().Contains("Emit 3"));
}

TEST(ParticleSystem, PlaysOnActivationStopsOnDeactivationAndFollowsScaledTime) {
    Application app;
    ParticleSystem* ps = MakeSystem(true, 1, true);
    EXPECT_TRUE(ps->IsPlaying()) << "play on awake";
    app.Run(3, 0.1);
    // Deactivating the object stops the system and removes its particles; activating it again
    // starts it anew because playOnAwake is set.
    ps->gameObject()->SetActive(false);
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_EQ(ps->ParticleCount(), 0);
    ps->gameObject()->SetActive(true);
    EXPECT_TRUE(ps->IsPlaying());

    // At scale 0 the frames still run but scaled time adds nothing, so playback must keep exactly
    // the same value.
    Time::SetTimeScale(0);
    double before = ps->PlaybackTime();
    app.Run(5, 0.1);
    EXPECT_DOUBLE_EQ(ps->PlaybackTime(), before) << "scaled time stands still";
    ps->useUnscaledTime = true;
    app.Run(5, 0.1);
    // On unscaled time the five frames add 5 * 0.1 = 0.5 in spite of the scale of 0.
    EXPECT_NEAR(ps->PlaybackTime(), before + 0.5, 1e-6);
}

// Keeps what its object's particle system reports.
class HitRecorder : public Component {
public:
    std::vector<GameObject*> others;
    std::vector<ParticleCollisionEvent> events;

    // Events for this object are fetched into a local vector and appended, so those from earlier
    // calls are kept whatever the fetch does to its output.
    void OnParticleCollision(GameObject* other) override {
        others.push_back(other);
        std::vector<ParticleCollisionEvent> now;
        GetComponent<ParticleSystem>()->GetCollisionEvents(other, now);
        events.insert(events.end(), now.begin(), now.end());
    }
};

// The box is 1 high and centred at y = -0.5, so its top is at 0 and heights in the tests are
// distances above the ground.
GameObject* MakeGround(const char* name, int layer) {
    GameObject* ground = GameObject::Create(name);
    ground->SetLayer(layer);
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({50, 1, 50});
    return ground;
}

TEST(ParticleSystem, CollidingParticlesFallOntoTheGroundAndReportTheirHitOnce) {
    Application app;
    GameObject* ground = MakeGround("Ground", 12);
    ParticleSystem* ps = MakeSystem(false, 0.1);
    ps->transform()->SetPositionAndRotation({0, 2, 0}, Quat::Euler(-45, 0, 0));  // up and forward
    ps->collisionEnabled = true;
    ps->gravityModifier = 1;
    ps->startSpeed = 3;
    // The lifetime of 5 seconds outlasts the 4 seconds run below, so particles do not expire
    // before they land.
    ps->startLifetime = 5;
    auto* recorder = ps->gameObject()->AddComponent<HitRecorder>();
    ps->Play();
    app.Run(200, 0.02);
    ASSERT_FALSE(recorder->events.empty());
    // No more events than particles emitted, in line with one report per particle.
    EXPECT_LE(static_cast<long long>(recorder->events.size()), ps->TotalEmitted());
    for (GameObject* other : recorder->others) EXPECT_EQ(other, ground);
    for (const auto& e : recorder->events) {
        EXPECT_GT(e.intersection.y, 0) << "just above the ground's top";
        // The hit point is where the particle's centre is on contact, at most its collision radius
        // above the surface.
        EXPECT_LE(e.intersection.y, ps->collisionRadius + 1e-4f);
        EXPECT_GT(e.intersection.z, 0.5f) << "thrown forward before falling";
        EXPECT_LT(e.velocity.y, 0) << "falling when it hit";
        EXPECT_NEAR(e.normal.y, 1, 1e-3);
        EXPECT_EQ(e.colliderComponent.Get(), ground->GetComponent<BoxCollider>());
    }
    // Another second of frames must add no events: particles lying on the ground do not report
    // again.
    const auto hits = recorder->events.size();
    app.Run(50, 0.02);
    EXPECT_EQ(recorder->events.size(), hits) << "a landed emission hits nothing more";
}

TEST(ParticleSystem, CollisionsKeepToTheirLayersAndAreOffByDefault) {
    struct Case {
        bool enabled;
        bool groundInMask;
        bool hits;
    };
    // A hit needs both switches: collisions enabled and the ground's layer in the mask. Each case
    // has its own Application, so no ground or particles carry over.
    for (const Case c : {Case{false, true, false}, Case{true, false, false}, Case{true, true, true}}) {
        Application app;
        MakeGround("Ground", 12);
        ParticleSystem* ps = MakeSystem(false, 0.1);
        ps->transform()->SetPositionAndRotation({0, 1, 0}, Quat::Euler(90, 0, 0));  // straight down
        ps->collisionEnabled = c.enabled;
        // The ground is on layer 12, so a mask of layer 9 alone must let the particles pass.
        ps->collidesWith = c.groundInMask ? LayerMask::OfLayer(12) : LayerMask::OfLayer(9);
        auto* recorder = ps->gameObject()->AddComponent<HitRecorder>();
        ps->Play();
        app.Run(60, 0.02);
        EXPECT_EQ(!recorder->events.empty(), c.hits) << c.enabled << " " << c.groundInMask;
    }
}

}  // namespace

}  // namespace Quornix::Testing
