// Six heroes, one per client, running and turning in one in-process room for a simulated minute at
// 60 frames a second, each carrying its weapon (without catalogue numbers it finds no target). Reports
// the cost of one frame of one client (all of its heroes, the network service and physics) and the bytes
// each client sends per hero per second.
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"
#include "bench/CountingAllocator.h"

#include <memory>
#include <vector>

#include "battle/HeroTemplates.h"
#include "battle/LevelModeControllerAbstract.h"
#include "battle/UIRootGame.h"
#include "foundation/settings/RuntimeValues.h"
#include "heroes/HeroDataSource.h"
#include "heroes/HeroGlobalData.h"
#include "heroes/InputController.h"
#include "heroes/PlayerInstantData.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/LayerMask.h"
#include "platform/engine/core/Resources.h"
#include "platform/engine/physics/Collider.h"
#include "platform/net/InProcessNetwork.h"
#include "platform/net/Network.h"
#include "tests/fixtures/battle/WeaponWorld.h"
#include "tests/fixtures/room/RoomRig.h"

namespace {

using namespace Quornix;

// Six clients alternate between two teams in Room(), which puts three heroes on each side.
constexpr int Clients = 6;
constexpr double Frame = 1.0 / 60;
// The benchmark runs exactly this many iterations, so 3600 frames of 1/60 s make the simulated
// minute.
constexpr int FramesPerMinute = 60 * 60;

Testing::RoomRigOptions Rig(const Bench::LogCounter& log) {
    Testing::RoomRigOptions options;
    options.logSink = log.Sink();
    options.seed = 3;
    options.name = "bench";
    options.frame = Frame;
    options.seedClients = true;
    return options;
}

// log is declared before clients because Rig(log) takes its sink while clients is being
// constructed; swapping the two members would read an unconstructed counter.
struct Room {
    Bench::LogCounter log;
    Testing::RoomRig clients{Clients, Rig(log)};
    std::vector<Engine::Ref<Heroes::InputController>> inputs;

    Net::NetworkClient& Client(int i) { return clients.Client(i); }
    void StepAll(int frames = 1) { clients.Step(frames); }

    // Gathers the clients, gives each one its own world and hero, lets the room settle, and only
    // then pushes the joysticks. All of this happens before the benchmark takes its first
    // readings.
    Room() {
        clients.Gather();
        clients.Each([&](int i) {
            Foundation::RuntimeValues::Layers().Init();
            Testing::RegisterBattleTemplates(clients.App(i).GetResources());
            Heroes::HeroGlobalData::RegisterNetworkType(Client(i));
            // The heroes' level rows, as the catalogue would give them.
            Heroes::HeroDataSource::Get().characterLevel = [](int, int) {
                // Both arguments are ignored: any hero at any level gets a present but
                // default-constructed row, never an empty optional.
                return std::optional<Heroes::HeroDataSource::CharacterLevel>(
                    Heroes::HeroDataSource::CharacterLevel{});
            };
            // The box is 1 high and centred at y = -0.5, so its top face lies at y = 0, the height
            // the heroes are instantiated at.
            auto* ground = Engine::GameObject::Create("Ground");
            ground->SetLayer(Engine::LayerMask::NameToLayer("Terrain"));
            ground->transform()->SetPosition({0, -0.5f, 0});
            ground->AddComponent<Engine::BoxCollider>()->SetSize({400, 1, 400});
            Engine::GameObject::Create("Mode")->AddComponent<Battle::LevelModeControllerAbstract>();
            inputs.emplace_back(Heroes::InputController::Create());
            Heroes::PlayerInstantData data;
            data.team = i % 2 ? Heroes::Team::TeamTwo : Heroes::Team::TeamOne;
            data.nickname = "p" + std::to_string(i);
            data.PlayerID = static_cast<std::int16_t>(i + 1);
            data.WeaponID = 5;  // the uzi
            // Spawn points stand 4 apart along x, from 0 for the first client to 20 for the sixth,
            // so no two heroes start on the same spot.
            Net::Network::Of(clients.App(i))
                .Instantiate(std::string(Heroes::HeroTemplates::Hero), {static_cast<float>(i * 4), 0, 0},
                             Engine::Quat::Identity(), 0, data.ToArray());
        });
        // 90 frames are 1.5 simulated seconds with the joysticks still untouched, so the spawning
        // traffic falls outside the measurement.
        StepAll(90);
        // Every hero runs forward and turns.
        for (auto& input : inputs) {
            input->joystick->AxisY = 1;
            input->joystick->AxisX = 0.3f;
        }
    }
};

void BM_HeroSyncFrame(benchmark::State& state) {
    Room room;
    // BytesSent is read as a running total, so the sum before the loop is subtracted from the sum
    // after it.
    std::uint64_t sentBefore = 0;
    for (int i = 0; i < Clients; ++i) sentBefore += room.Client(i).BytesSent();
    int frames = 0;
    const std::uint64_t linesBefore = room.log.Lines();
    const std::uint64_t allocationsBefore = Bench::Allocations();
    for (auto _ : state) {
        // One frame of every client; the cost reported is per client.
        room.StepAll();
        // Written after the step, so a new value first acts in the next frame. Frames 0 to 59 turn
        // one way and 60 to 119 the other, a change of direction each simulated second.
        for (auto& input : room.inputs) input->touchpad->RotateX = (frames % 120) < 60 ? 1.0f : -1.0f;
        ++frames;
    }
    state.counters["allocs_per_client_frame"] =
        Bench::PerIteration(allocationsBefore, Bench::Allocations(), state.iterations() * Clients);
    state.counters["log_lines_per_frame"] =
        Bench::PerIteration(linesBefore, room.log.Lines(), state.iterations());
    std::uint64_t sent = 0;
    for (int i = 0; i < Clients; ++i) sent += room.Client(i).BytesSent();
    const double simulatedSeconds = static_cast<double>(state.iterations()) * Frame;
    // A rate that is inverted gives seconds per item; with six client frames counted per
    // iteration, a 600 µs iteration shows as 100 µs.
    state.counters["client_frame_s"] = benchmark::Counter(
        static_cast<double>(state.iterations() * Clients),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::OneK::kIs1000);
    // Total bytes over six heroes and 60 seconds: 216,000 bytes sent would give 600. The fallback
    // to 1 avoids dividing by zero when no iteration ran.
    state.counters["bytes_per_hero_s"] =
        static_cast<double>(sent - sentBefore) / Clients / (simulatedSeconds > 0 ? simulatedSeconds : 1);
}
BENCHMARK(BM_HeroSyncFrame)->Iterations(FramesPerMinute)->Unit(benchmark::kMicrosecond);

}  // namespace
