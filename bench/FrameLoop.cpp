// What a frame costs: the frame loop over 10,000 active components, and 10,000 routines resumed a frame.
// Each also reports what a steady frame allocates (nothing, once warm).
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"
#include "bench/CountingAllocator.h"

#include "platform/engine/core/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Routine.h"

namespace {
using namespace Quornix::Engine;

constexpr int Count = 10000;
constexpr int ComponentsPerObject = 10;
constexpr double Frame = 1.0 / 60.0;

class Ticker final : public Component {
public:
    std::int64_t ticks = 0;

protected:
    void Update() override { ++ticks; }
};

class Idle final : public Component {};

Routine EveryFrame(std::int64_t& resumes) {
    for (;;) {
        ++resumes;
        co_await NextFrame{};
    }
}

void AddObjects(const std::function<void(GameObject&)>& fill) {
    for (int i = 0; i < Count / ComponentsPerObject; ++i)
        GameObject::Build("Object" + std::to_string(i), [&](GameObject& o) {
            for (int k = 0; k < ComponentsPerObject; ++k) fill(o);
        });
}

// Steps the frames the benchmark times and reports what they allocated.
void TimeFrames(benchmark::State& state, Application& app) {
    const std::uint64_t before = Quornix::Bench::Allocations();
    for (auto _ : state) app.Step(Frame);
    state.counters["allocs_per_frame"] =
        Quornix::Bench::PerIteration(before, Quornix::Bench::Allocations(), state.iterations());
}

// Reports `Count` items a frame as a rate and as time per item.
void CountPerFrame(benchmark::State& state, const std::string& items) {
    state.counters[items] = benchmark::Counter(Count, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["per_" + items] = benchmark::Counter(
        Count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// One frame with 10,000 components that each take an Update call; the per-call figure is the frame
// divided by the components.
void BM_FrameWithUpdatingComponents(benchmark::State& state) {
    Application app;
    Quornix::Bench::LogCounter().Quiet(app);
    AddObjects([](GameObject& o) { o.AddComponent<Ticker>(); });
    app.Step(Frame);
    TimeFrames(state, app);
    CountPerFrame(state, "call");
}
BENCHMARK(BM_FrameWithUpdatingComponents)->Unit(benchmark::kMicrosecond);

// 10,000 routines waiting a frame each, on 1,000 objects' components.
void BM_FrameResumingRoutines(benchmark::State& state) {
    Application app;
    Quornix::Bench::LogCounter().Quiet(app);
    std::int64_t resumes = 0;
    AddObjects([&](GameObject& o) { o.AddComponent<Idle>()->StartCoroutine(EveryFrame(resumes)); });
    app.Step(Frame);
    TimeFrames(state, app);
    CountPerFrame(state, "resume");
}
BENCHMARK(BM_FrameResumingRoutines)->Unit(benchmark::kMicrosecond);

// The same frame with nothing in it, to subtract.
void BM_EmptyFrame(benchmark::State& state) {
    Application app;
    Quornix::Bench::LogCounter().Quiet(app);
    app.Step(Frame);
    TimeFrames(state, app);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
