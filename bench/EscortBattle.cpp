// A whole three-minute escort battle of six clients in one in-process room, each played by its headless
// player (six players, no bot, split three and three by rating), from the start of the round until every
// client has the master's winner. Reports the simulated seconds played per wall second, the cost of one
// frame of one client, its allocations and the log lines per frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/CountingAllocator.h"
#include "tests/fixtures/game/WholeBattle.h"

namespace {

using namespace Quornix;

constexpr int Clients = 6;
// A phone's frame; the physics keeps its own fixed steps.
constexpr double Frame = 1.0 / 30;

Testing::RoomRigOptions Options(const Bench::LogCounter& log) {
    Testing::RoomRigOptions options = Testing::QuietRoom(7);
    options.name = "escort";
    options.logSink = log.Sink();
    return options;
}

void BM_EscortBattleSixClients(benchmark::State& state) {
    const Bench::LogCounter log;
    int battles = 0, frames = 0, winner = 0;
    double simulated = 0;
    std::uint64_t allocations = 0, lines = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto battle = std::make_unique<Testing::WholeBattle>(Clients, Options(log), Frame);
        battle->room.join.captureLog = false;
        if (!battle->Start({1000, 1150, 1050, 1125, 1025, 1100})) {
            state.SkipWithError("the round did not start on every client");
            return;
        }
        const std::uint64_t linesBefore = log.Lines();
        const std::uint64_t allocationsBefore = Bench::Allocations();
        state.ResumeTiming();
        // Three minutes and the finale: at most four minutes of game time.
        const auto seen = battle->PlayToTheEnd(static_cast<int>(240 / Frame));
        state.PauseTiming();
        allocations += Bench::Allocations() - allocationsBefore;
        lines += log.Lines() - linesBefore;
        frames += seen.frames;
        simulated += seen.frames * Frame;
        winner = seen.winner;
        ++battles;
        battle.reset();
        state.ResumeTiming();
    }
    const auto clientFrames = static_cast<double>(frames) * Clients;
    state.counters["simulated_s_per_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    state.counters["client_frame_s"] =
        benchmark::Counter(clientFrames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_client_frame"] =
        clientFrames > 0 ? static_cast<double>(allocations) / clientFrames : 0;
    state.counters["log_lines_per_frame"] = frames > 0 ? static_cast<double>(lines) / frames : 0;
    // That the battle was played out: its game seconds and the winner every client took.
    state.counters["battle_s"] = battles > 0 ? simulated / battles : 0;
    state.counters["winner"] = winner;
}
BENCHMARK(BM_EscortBattleSixClients)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The same battle traced frame by frame (stages, crab progress, winner, kills and deaths of every client),
// reported as a digest of the whole trace: two builds that play the battle alike show the same label.
void BM_EscortBattleTrace(benchmark::State& state) {
    const Bench::LogCounter log;
    for (auto _ : state) {
        Testing::WholeBattle battle(Clients, Options(log), Frame);
        battle.room.join.captureLog = false;
        if (!battle.Start({1000, 1150, 1050, 1125, 1025, 1100})) {
            state.SkipWithError("the round did not start on every client");
            return;
        }
        std::uint64_t digest = 1469598103934665603ull;
        std::string last;
        battle.afterFrame = [&](int frame) {
            last = battle.TraceFrame(frame);
            for (unsigned char ch : last) digest = (digest ^ ch) * 1099511628211ull;
        };
        const auto seen = battle.PlayToTheEnd(static_cast<int>(240 / Frame));
        char label[40];
        std::snprintf(label, sizeof label, "trace %016llx", static_cast<unsigned long long>(digest));
        state.SetLabel(label);
        state.counters["frames"] = seen.frames;
        state.counters["winner"] = seen.winner;
        std::fprintf(stderr, "%s", last.c_str());
    }
}
BENCHMARK(BM_EscortBattleTrace)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
