// A steady frame allocates nothing: components called every step, routines waiting in each way, a routine
// started and ended every frame, a call invoked every frame, an effect played again every frame, a shot (an
// object with a body) made and destroyed every frame, a hook, a destruction due later, a body resting on the ground and one in a trigger, sphere queries, and a body
// going in and out of a trigger. The allocations are counted on this thread only.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "platform/engine/core/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Routine.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Collision.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/rendering/ParticleSystem.h"
#include "tests/fixtures/engine/CountingAllocator.h"

using namespace Quornix::Engine;

namespace Quornix::Testing {

namespace {

constexpr double Frame = 1.0 / 60.0;

class Busy : public Component {
public:
    int fixed = 0, frames = 0, late = 0, waits = 0, contacts = 0, grounded = 0, near = 0;
    std::array<Collider*, 4> nearby{};
    bool flag = false;

    Routine EveryFrame() {
        for (;;) {
            co_await NextFrame{};
            ++waits;
        }
    }
    Routine EveryFixedStep() {
        for (;;) {
            co_await WaitForFixedStep{};
            ++waits;
        }
    }
    Routine Seconds() {
        for (;;) {
            co_await WaitForSeconds{0.05};
            co_await WaitForSecondsRealtime{0.05};
            ++waits;
        }
    }
    Routine Predicates() {
        for (;;) {
            co_await WaitUntil{[this] { return frames % 3 == 0; }};
            co_await WaitWhile{[this] { return frames % 3 == 0; }};
            ++waits;
        }
    }

    void FixedUpdate() override {
        ++fixed;
        grounded += Physics::CheckSphere(transform()->Position(), 0.6f) ? 1 : 0;
        near += Physics::OverlapSphereNonAlloc(transform()->Position(), 2, nearby);
    }
    void Update() override { ++frames; }
    void LateUpdate() override { ++late; }
    void OnTriggerStay(Collider*) override { ++contacts; }
    void OnCollisionStay(const Collision&) override { ++contacts; }
};

// What a battle does over and over: a short routine per attack, a delayed call, a pooled effect replayed,
// a projectile made and dropped.
class Churn : public Component {
public:
    int ended = 0, invoked = 0, shots = 0;
    ParticleSystem* effect = nullptr;

    Routine Brief() {
        co_await NextFrame{};
        ++ended;
    }
    void Update() override {
        StartCoroutine(Brief());
        // More than a function wrapper keeps in place.
        const std::array<double, 4> weights{1, 2, 3, 4};
        Invoke([this, weights] { invoked += weights[3] > weights[0] ? 1 : 0; }, 0);
        effect->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
        effect->Play();
        effect->Emit(3);
        GameObject* shot = GameObject::Create("Shot");
        shot->transform()->SetPosition({-8, 1, 0});
        shot->AddComponent<SphereCollider>()->SetRadius(0.2f);
        shot->AddComponent<Rigidbody>();
        GameObject::Destroy(shot);
        ++shots;
    }
};

std::uint64_t AllocationsOf(Application& app, int frames) {
    const std::uint64_t before = ThreadAllocations();
    for (int i = 0; i < frames; ++i) app.Step(Frame);
    return ThreadAllocations() - before;
}

TEST(SteadyFrame, AllocatesNothing) {
    Application app;
    int hookCalls = 0;
    app.AddHook(Application::Phase::FrameEnd, [&] { ++hookCalls; });

    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
    GameObject* zone = GameObject::Create("Zone");
    zone->transform()->SetPosition({5, 0.5f, 0});
    auto* trigger = zone->AddComponent<BoxCollider>();
    trigger->SetSize({2, 2, 2});
    trigger->SetIsTrigger(true);

    Busy* busy = nullptr;
    for (int i = 0; i < 4; ++i) {
        GameObject* go = GameObject::Create("Busy");
        go->transform()->SetPosition({i == 0 ? 5.0f : static_cast<float>(-3 * i), 0.5f, 0});
        go->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
        go->AddComponent<Rigidbody>();
        busy = go->AddComponent<Busy>();
        busy->StartCoroutine(busy->EveryFrame());
        busy->StartCoroutine(busy->EveryFixedStep());
        busy->StartCoroutine(busy->Seconds());
        busy->StartCoroutine(busy->Predicates());
    }
    GameObject::Destroy(GameObject::Create("Later"), 1000.0);
    // Through a trigger of its own and back every second.
    GameObject* gate = GameObject::Create("Gate");
    gate->transform()->SetPosition({0, 5, 10});
    auto* gateTrigger = gate->AddComponent<BoxCollider>();
    gateTrigger->SetSize({2, 2, 2});
    gateTrigger->SetIsTrigger(true);
    GameObject* shuttle = GameObject::Create("Shuttle");
    shuttle->AddComponent<SphereCollider>()->SetRadius(0.25f);
    auto* shuttleBody = shuttle->AddComponent<Rigidbody>();
    shuttleBody->SetIsKinematic(true);
    auto* shuttleCounter = shuttle->AddComponent<Busy>();
    int step = 0;
    app.AddHook(Application::Phase::FrameEnd, [&] {
        const float t = static_cast<float>(step++ % 60) / 60.0f;
        shuttleBody->MovePosition({0, 3 + 8 * (t < 0.5f ? t : 1 - t), 10});
    });

    GameObject* churning = GameObject::Create("Churn");
    auto* effect = churning->AddComponent<ParticleSystem>();
    effect->startLifetime = 0.5f;
    auto* churn = churning->AddComponent<Churn>();
    churn->effect = effect;

    // The first frames start everything, settle the bodies and grow the engine's lists to their size.
    app.Run(120, Frame);
    const int waitsBefore = busy->waits, contactsBefore = busy->contacts, hooksBefore = hookCalls;
    const int groundedBefore = busy->grounded, nearBefore = busy->near,
              passesBefore = shuttleCounter->contacts;
    const int endedBefore = churn->ended, invokedBefore = churn->invoked, playsBefore = effect->PlayCount(),
              shotsBefore = churn->shots;

    EXPECT_EQ(AllocationsOf(app, 120), 0u);
    // The frames did their work.
    EXPECT_GT(busy->waits, waitsBefore);
    EXPECT_GT(busy->contacts, contactsBefore);
    EXPECT_GT(busy->grounded, groundedBefore);
    EXPECT_GT(busy->near, nearBefore);
    EXPECT_GT(shuttleCounter->contacts, passesBefore);
    EXPECT_EQ(hookCalls, hooksBefore + 120);
    EXPECT_EQ(churn->ended, endedBefore + 120);
    EXPECT_EQ(churn->invoked, invokedBefore + 120);
    EXPECT_EQ(churn->shots, shotsBefore + 120);
    EXPECT_EQ(effect->PlayCount(), playsBefore + 120);
    EXPECT_GT(effect->ParticleCount(), 0);
}

// A hit effect taken for the first time in a battle's frame: its playing frames find their particles'
// room, which the play took, and emit as before.
TEST(SteadyFrame, AnEffectsFirstPlayTakesItsRoom) {
    struct Case {
        bool loop;
        double duration;
        float rate, lifetime;
        int frames;
        // As the rate emits them: a second at 30 a second leaves the last one owed to rounding.
        long long emitted;
    };
    for (const Case c : {Case{false, 1, 30, 2, 90, 29}, Case{true, 5, 10, 5, 360, 60}}) {
        Application app;
        ParticleSystem* ps = GameObject::Create("Effect")->AddComponent<ParticleSystem>();
        ps->playOnAwake = false;
        ps->loop = c.loop;
        ps->duration = c.duration;
        ps->rateOverTime = c.rate;
        ps->startLifetime = c.lifetime;
        app.Run(2, Frame);
        ps->Play();
        EXPECT_EQ(AllocationsOf(app, c.frames), 0u) << "loop " << c.loop;
        EXPECT_EQ(ps->TotalEmitted(), c.emitted) << "loop " << c.loop;
        EXPECT_GT(ps->ParticleCount(), 0);
    }
}

}  // namespace

}  // namespace Quornix::Testing
