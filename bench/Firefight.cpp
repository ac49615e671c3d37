// Six heroes, one per client, fight for ten simulated seconds at 60 frames a second in one in-process
// room: a gun, a hammer, a shotgun, an electric chain, an electric charge and hand grenades, three a side.
// Reports the cost of one frame of one client (its heroes' aiming, attacks, arcs, grenades, the network
// service and physics), the remote calls the room sends per second and the health the heroes lose per
// second.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/BenchRoom.h"
#include "platform/engine/Application.h"
#include "tests/heroes/WeaponWorld.h"

namespace {

using namespace Quornix;
using Heroes::Team;
using Heroes::Testing::TestWeapon;

constexpr int Clients = 6;
constexpr double Frame = 1.0 / 60;
constexpr int FramesPerFight = 10 * 60;

enum Weapon { Grenade = 1, Hammer = 4, Uzi = 5, Chain = 12, Charge = 15, Shotgun = 22 };

std::vector<TestWeapon> Arsenal() {
    using Heroes::Testing::Gun;
    Heroes::WeaponServer hammer = Gun(), chain = Gun(), charge = Gun(), grenade = Gun();
    hammer.Damage = 25;
    hammer.RateOfFire = 0.8f;
    hammer.WeaponDistance = 3;
    hammer.TargetWidth = 3;
    chain.SubTargetDamage = 4;
    chain.SubTargetDistance = 5;
    charge.BonusDamageBuildinTime = 1;
    charge.BonusDamageStep = 10;
    charge.BonusDamageMax = 30;
    grenade.Damage = 30;
    grenade.RateOfFire = 1.5f;
    grenade.WeaponDistance = 10;
    grenade.ExplosionDamageRadius = 3;
    grenade.ExplosionTargetRadius = 3;
    return {{Uzi, Gun(), ""},   {Hammer, hammer, ""}, {Shotgun, Gun(), ""},
            {Chain, chain, ""}, {Charge, charge, ""}, {Grenade, grenade, Heroes::Testing::GrenadeTemplate}};
}

// Who fights where: team one at z = 0 facing +z, team two 7 m away facing back; the hammer stands close.
struct Fighter {
    Weapon weapon;
    Team team;
    Engine::Vector3 at;
};
constexpr Fighter Fighters[Clients] = {
    {Uzi, Team::TeamOne, {-3, 0, 0}},   {Hammer, Team::TeamOne, {0, 0, 4.5f}},
    {Chain, Team::TeamOne, {3, 0, 0}},  {Shotgun, Team::TeamTwo, {-3, 0, 7}},
    {Charge, Team::TeamTwo, {0, 0, 7}}, {Grenade, Team::TeamTwo, {3, 0, 7}},
};

struct Room {
    Bench::BenchRoom clients{Clients, "fight", Frame};
    std::vector<TestWeapon> weapons = Arsenal();

    // Health the heroes lost, as client 0 sees it.
    float HealthLost() {
        Engine::Application::Scope scope(clients.App(0));
        float lost = 0;
        for (auto* hero : Engine::GameObject::FindObjectsOfType<Heroes::DamageHandler>())
            lost += hero->HealthMaximal() - hero->HealthCurrent();
        return lost;
    }
    std::uint64_t RemoteCalls() {
        std::uint64_t calls = 0;
        for (int i = 0; i < Clients; ++i) calls += clients.Client(i).RpcsSent();
        return calls;
    }
    void StepAll() { clients.StepAll(); }

    Room() {
        clients.Each([&](int i) {
            Heroes::Testing::BuildWeaponScene(clients.Client(i), weapons);
            // Nobody falls within the fight, so every second of it has all six at work.
            Engine::AppStatic<Heroes::Testing::TestHeroSettings>::Get().health = 1e6f;
        });
        clients.StepAll(10);  // the catalogue rows load
        clients.Each([&](int i) {
            const Fighter& f = Fighters[i];
            Heroes::Testing::SpawnTestHero(f.team, static_cast<std::int16_t>(i + 1), f.weapon, f.at,
                                           f.team == Team::TeamOne ? 0.0f : 180.0f);
        });
        clients.StepAll(30);
    }
};

void BM_FirefightFrame(benchmark::State& state) {
    Room room;
    const std::uint64_t callsBefore = room.RemoteCalls();
    const float lostBefore = room.HealthLost();
    for (auto _ : state) room.StepAll();  // one frame of every client; the cost reported is per client
    const double simulatedSeconds = static_cast<double>(state.iterations()) * Frame;
    state.counters["client_frame_s"] = benchmark::Counter(
        static_cast<double>(state.iterations() * Clients),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::OneK::kIs1000);
    const double seconds = simulatedSeconds > 0 ? simulatedSeconds : 1;
    state.counters["remote_calls_per_s"] = static_cast<double>(room.RemoteCalls() - callsBefore) / seconds;
    // That the weapons really fight: the health all six lose per second.
    state.counters["health_lost_per_s"] = static_cast<double>(room.HealthLost() - lostBefore) / seconds;
}
BENCHMARK(BM_FirefightFrame)->Iterations(FramesPerFight)->Unit(benchmark::kMicrosecond);

}  // namespace
