// Per-frame cost of an effect handler running many chains, and the heap allocations of its pass.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/BenchSupport.h"
#include "bench/CountingAllocator.h"
#include "effects/core/SimpleStatelessProperty.h"
#include "effects/core/StatelessAggregationProperty.h"
#include "effects/core/TemporaryBuilder.h"
#include "effects/core/TemporaryEffectHandler.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/GameObject.h"

using namespace Quornix;
using namespace Quornix::Effects::Core;

namespace {

class Health : public Engine::Component {
public:
    float health = 1e30f;
    float speed = 10;
};

// A hero whose handler runs `count` long chains of the game's usual shapes: damage over time, a slow
// that restores at the end, and an on-finish link.
struct Scene {
    Engine::Application app;
    Engine::GameObject* hero = nullptr;
    TemporaryEffectHandler* handler = nullptr;

    explicit Scene(int count) {
        Bench::LogCounter().Quiet(app);
        hero = Engine::GameObject::Build("Hero", [&](Engine::GameObject& o) {
            handler = o.AddComponent<TemporaryEffectHandler>();
            o.AddComponent<Health>();
        });
        auto damage = std::make_shared<SimpleStatelessProperty<Health>>(
            [](Health& h, Engine::GameObject*, float power) { h.health -= power; });
        auto slow = StatelessAggregationProperty<Health>::CreateProperty(
            Strategy::Decrease, 1.0001f, [](Health& h, float v) { h.speed = v; },
            [](Health& h) { return h.speed; });
        TemporaryBuilder<> dot, slowing, marked;
        dot.InitByLifetime(EffectGuid::FromHalves(1, 1), "Burn", 1e9f).SetDot(0.1f, 1, 1, damage);
        slowing.InitByLifetime("Slow", 1e9f).SetPropertyOnActivate(slow).SetPropertyOnFihished(damage);
        marked.InitByLifetime("Mark", 1e9f).SetDot(0.5f, 2, 1, damage).SetPropertyOnFihished(damage);
        for (int i = 0; i < count; ++i) {
            TemporaryBuilder<>& b = i % 3 == 0 ? dot : (i % 3 == 1 ? slowing : marked);
            handler->Handle(b.Build());
        }
        // Start the queued chains and fire their on-activate links: the steady state follows.
        handler->Pass(0.02f);
        handler->Pass(0.02f);
    }
};

void HandlerPass(benchmark::State& state) {
    const auto atSetup = Quornix::Bench::Allocations();
    Scene scene(static_cast<int>(state.range(0)));
    // Proof that the counter sees this program's allocations: building the chains allocates.
    state.counters["setup_allocations"] = static_cast<double>(Quornix::Bench::Allocations() - atSetup);
    const auto before = Quornix::Bench::Allocations();
    for (auto _ : state) {
        scene.handler->Pass(0.02f);
        benchmark::DoNotOptimize(scene.hero);
    }
    const auto allocations = static_cast<long long>(Quornix::Bench::Allocations() - before);
    state.counters["running"] = scene.handler->ActiveEffectsCount();
    state.counters["allocations"] = static_cast<double>(allocations);
    state.counters["allocations_per_pass"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(HandlerPass)->Arg(100)->Arg(1000)->Arg(10000);

// The same inside whole engine frames (frame loop, fixed steps and routines included), for scale.
void EngineFrameWithHandler(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    Engine::Application::Scope current(scene.app);
    scene.app.Step(1.0 / 60.0);
    const auto before = Quornix::Bench::Allocations();
    for (auto _ : state) scene.app.Step(1.0 / 60.0);
    const auto allocations = static_cast<long long>(Quornix::Bench::Allocations() - before);
    state.counters["allocations_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(EngineFrameWithHandler)->Arg(1000);

}  // namespace
