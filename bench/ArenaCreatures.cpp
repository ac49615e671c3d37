// A round of 40 crows in the arena on three clients of the game's own composition, each with its hero:
// the master releases the round in waves from the map's spawn pairs, the crows fly in, hunt the heroes and
// bite, and the other two clients follow through the creatures' calls and streams. Reports the cost of one
// frame of one client, the allocations per client frame, the log lines per frame and the creatures in play.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "bench/BenchSupport.h"
#include "bench/CountingAllocator.h"
#include "foundation/settings/RuntimeValues.h"
#include "tests/fixtures/game/ArenaRoom.h"

namespace {

using namespace Quornix;

constexpr int Clients = 3;
constexpr int Creatures = 40;
// The largest budget, round 8's 200 points, at 5 points a crow.
constexpr int Round = 8;
constexpr int CrowPoints = 200 / Creatures;
constexpr double Frame = 1.0 / 60;

Testing::RoomRigOptions Options(const Bench::LogCounter& log) {
    Testing::RoomRigOptions options = Testing::QuietRoom(Testing::kArenaSeed, Testing::kArenaFrame);
    options.name = "arena";
    options.frame = Frame;
    options.logSink = log.Sink();
    return options;
}

class ArenaRound {
public:
    explicit ArenaRound(const Bench::LogCounter& log) : room(Clients, Options(log)) {
        for (int i = 0; i < Clients; ++i) room.On(i, [] { Foundation::RuntimeValues::Layers().Init(); });
        started = room.Start(100000);
        if (!started) return;
        room.SpawnHeroes();
        room.rig.Each([&](int i) {
            auto* rounds = static_cast<AI::ZombieBirdRoundSpawnerController*>(room.Spawner(i));
            rounds->spawnDataRounds[Round].mobs = {{{"crow", 1}, CrowPoints}, {{"duck", 0}, 10}};
            rounds->RoundInit(Round, [] {});
        });
    }
    bool Started() const { return started; }
    void Step() { room.rig.Step(1); }
    int InPlay() { return static_cast<int>(room.Mobs(0).size()); }
    int Sent() { return Creatures - room.Crows(0)->remainingNumber; }

private:
    Testing::ArenaRoom room;
    bool started = false;
};

void BM_ArenaRoundOf40CreaturesFrame(benchmark::State& state) {
    const Bench::LogCounter log;
    ArenaRound round(log);
    if (!round.Started()) {
        state.SkipWithError("the arena did not start");
        return;
    }
    const std::uint64_t linesBefore = log.Lines();
    const std::uint64_t allocationsBefore = Bench::Allocations();
    int most = 0;
    int frame = 0;
    for (auto _ : state) {
        round.Step();  // one frame of every client; the cost reported is per client
        if (++frame % 60 == 0) most = std::max(most, round.InPlay());
    }
    state.counters["allocs_per_client_frame"] =
        Bench::PerIteration(allocationsBefore, Bench::Allocations(), state.iterations() * Clients);
    state.counters["log_lines_per_frame"] = Bench::PerIteration(linesBefore, log.Lines(), state.iterations());
    state.counters["client_frame_s"] = benchmark::Counter(
        static_cast<double>(state.iterations() * Clients),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::OneK::kIs1000);
    state.counters["creatures_sent"] = round.Sent();
    state.counters["creatures_in_play_most"] = most;
}
// A minute of the round: every wave has come by then.
BENCHMARK(BM_ArenaRoundOf40CreaturesFrame)->Iterations(60 * 60)->Unit(benchmark::kMicrosecond);

}  // namespace
