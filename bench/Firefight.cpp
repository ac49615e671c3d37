// Six heroes, one per client, fight for ten simulated seconds at 60 frames a second in one in-process
// room: a gun, a hammer, a shotgun, an electric chain, an electric charge and hand grenades, three a side.
// Reports the cost of one frame of one client (its heroes' aiming, attacks, arcs, grenades, the network
// service and physics), the remote calls the room sends per second and the health the heroes lose per
// second.
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"
#include "bench/CountingAllocator.h"
#include "tests/fixtures/battle/Firefight.h"

namespace {

using Quornix::Testing::Firefight;

constexpr int FramesPerFight = 10 * 60;

void BM_FirefightFrame(benchmark::State& state) {
    // Nobody falls within the fight, so every second of it has all six at work.
    const Quornix::Bench::LogCounter log;
    auto rig = Firefight::Rig();
    rig.logSink = log.Sink();
    Firefight room(1e6f, rig);
    const std::uint64_t callsBefore = room.RemoteCalls();
    const float lostBefore = room.HealthLost();
    const std::uint64_t linesBefore = log.Lines();
    const std::uint64_t allocationsBefore = Quornix::Bench::Allocations();
    for (auto _ : state) room.StepAll();  // one frame of every client; the cost reported is per client
    state.counters["allocs_per_client_frame"] = Quornix::Bench::PerIteration(
        allocationsBefore, Quornix::Bench::Allocations(), state.iterations() * Firefight::Clients);
    state.counters["log_lines_per_frame"] =
        Quornix::Bench::PerIteration(linesBefore, log.Lines(), state.iterations());
    const double simulatedSeconds = static_cast<double>(state.iterations()) * Firefight::Frame;
    state.counters["client_frame_s"] = benchmark::Counter(
        static_cast<double>(state.iterations() * Firefight::Clients),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::OneK::kIs1000);
    const double seconds = simulatedSeconds > 0 ? simulatedSeconds : 1;
    state.counters["remote_calls_per_s"] = static_cast<double>(room.RemoteCalls() - callsBefore) / seconds;
    // That the weapons really fight: the health all six lose per second.
    state.counters["health_lost_per_s"] = static_cast<double>(room.HealthLost() - lostBefore) / seconds;
}
BENCHMARK(BM_FirefightFrame)->Iterations(FramesPerFight)->Unit(benchmark::kMicrosecond);

}  // namespace
