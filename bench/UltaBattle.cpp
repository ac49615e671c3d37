// Every hero of the game on the battle map, split between two clients in one in-process room (client 0
// owns team one, client 1 team two), the weapons quiet; each hero uses its ulta in turn, one a second, so
// that the sharks, giants, screams, pushes, cat and dog runs and bombs all play while measured. Reports
// the cost of one frame of one client, how many heroes have used their ulta, and the log lines per frame.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "battle/HeroTemplates.h"
#include "bench/BenchSupport.h"
#include "bench/CountingAllocator.h"
#include "effects/ultas/UltaController.h"
#include "heroes/PlayerInstantData.h"
#include "heroes/weapons/WeaponSystem.h"
#include "platform/net/Network.h"
#include "platform/net/NetworkView.h"
#include "tests/fixtures/battle/BattleScene.h"
#include "tests/fixtures/battle/WeaponWorld.h"
#include "tests/fixtures/room/RoomRig.h"

namespace {

using namespace Quornix;

constexpr double Frame = 1.0 / 60;
constexpr int FramesPerUlta = 60;
// The Cop and the Dadpul frighten their enemies, who cannot start an ulta meanwhile: they go last.
constexpr std::array<int, 13> Characters = {1, 3, 4, 5, 6, 7, 9, 10, 11, 15, 17, 12, 0};

struct Fighter {
    int client = 0;
    std::int32_t view = 0;
};

class UltaBattle {
public:
    explicit UltaBattle(const Bench::LogCounter& log) : rig(2, Options(log)), scenes(2) {
        rig.Room(2);
        for (int i = 0; i < 2; ++i)
            rig.On(i, [&] {
                scenes[static_cast<std::size_t>(i)].Build(rig.Client(i));
                rig.Client(i).SetLocalPlayerCustomProperties({{"ID", Net::Value(static_cast<std::int16_t>(i + 1))}});
                Testing::LoadFixtureGameData();
                Heroes::HeroTemplates::RegisterSkins(rig.App(i).GetResources());
            });
        rig.Settle();
        // A ring of heroes facing its middle, the two teams taking turns around it.
        for (std::size_t k = 0; k < Characters.size(); ++k) {
            const int client = static_cast<int>(k % 2);
            const float angle = static_cast<float>(k) * 360.0f / Characters.size();
            const float radians = glm::radians(angle);
            const Engine::Vector3 at(6 * std::sin(radians), 0, 6 * std::cos(radians));
            const auto team = client == 0 ? Heroes::Team::TeamOne : Heroes::Team::TeamTwo;
            const auto id = static_cast<std::int16_t>(k + 1);
            const auto data = Heroes::PlayerInstantData::Construct(
                team, "hero" + std::to_string(id), id, 5, Characters[k], 0, 0,
                k < 2 ? Heroes::PlayerInstantData::PlayerCommanderIndex : 0);
            const auto view = rig.On(client, [&] {
                auto* hero = Net::Network::Of(rig.App(client))
                                 .Instantiate(std::string(Heroes::HeroTemplates::Hero), at,
                                              Engine::Quat::Euler(0, angle + 180, 0), 0, data);
                return hero ? hero->GetComponent<Net::NetworkView>()->ViewId() : 0;
            });
            fighters.push_back({client, view});
        }
        rig.Step(90);  // the spawn hops land
        for (const auto& f : fighters)
            rig.On(f.client, [&] {
                auto* view = Net::Network::Of(rig.App(f.client)).FindView(f.view);
                if (!view) return;
                if (auto* weapons = view->GetComponent<Heroes::WeaponSystem>()) {
                    weapons->HideWeapon();
                    weapons->SetEnabled(false);
                }
                if (auto* ulta = view->GetComponent<Effects::Ulta::UltaController>())
                    used.push_back(ulta->OnUltaWork.Connect([this, &f](bool working) {
                        if (working) usedBy[static_cast<std::size_t>(&f - fighters.data())] = true;
                    }));
            });
        rig.Step(2);
    }

    void Frame(int frame) {
        if (frame % FramesPerUlta == 0) {
            // The next hero whose ulta has not played yet (one refused while afraid asks again later).
            std::size_t next = static_cast<std::size_t>(frame / FramesPerUlta) % fighters.size();
            for (std::size_t k = 0; k < fighters.size(); ++k)
                if (!usedBy[k]) {
                    next = k;
                    break;
                }
            const auto& f = fighters[next];
            rig.On(f.client, [&] {
                if (auto* view = Net::Network::Of(rig.App(f.client)).FindView(f.view))
                    if (auto* ulta = view->GetComponent<Effects::Ulta::UltaController>()) ulta->StartUltaAnimation();
            });
        }
        rig.Step(1);
    }
    int HeroesThatUsedTheirUlta() const {
        int n = 0;
        for (bool u : usedBy) n += u ? 1 : 0;
        return n;
    }

    static constexpr int Clients = 2;

private:
    static Testing::RoomRigOptions Options(const Bench::LogCounter& log) {
        Testing::RoomRigOptions options;
        options.seed = 7;
        options.name = "ultas";
        options.frame = ::Frame;
        options.seedClients = true;
        options.logSink = log.Sink();
        return options;
    }

    Testing::RoomRig rig;
    std::vector<Testing::BattleScene> scenes;
    std::vector<Fighter> fighters;
    std::array<bool, Characters.size()> usedBy{};
    std::vector<Engine::Connection> used;
};

void BM_UltaBattleFrame(benchmark::State& state) {
    const Bench::LogCounter log;
    UltaBattle battle(log);
    const std::uint64_t linesBefore = log.Lines();
    const std::uint64_t allocationsBefore = Bench::Allocations();
    int frame = 0;
    for (auto _ : state) battle.Frame(frame++);  // one frame of both clients; the cost reported is per client
    state.counters["allocs_per_client_frame"] = Bench::PerIteration(allocationsBefore, Bench::Allocations(),
                                                                    state.iterations() * UltaBattle::Clients);
    state.counters["log_lines_per_frame"] = Bench::PerIteration(linesBefore, log.Lines(), state.iterations());
    state.counters["client_frame_s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * UltaBattle::Clients),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::OneK::kIs1000);
    // That every hero's ulta really played while measured.
    state.counters["heroes_with_ulta_used"] = battle.HeroesThatUsedTheirUlta();
}
BENCHMARK(BM_UltaBattleFrame)
    ->Iterations(static_cast<benchmark::IterationCount>(FramesPerUlta * (Characters.size() + 4)))
    ->Unit(benchmark::kMicrosecond);

}  // namespace
