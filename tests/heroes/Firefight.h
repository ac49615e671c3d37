#pragma once
// Six heroes, one per client, in one in-process room: a gun, a hammer, a shotgun, an electric chain, an
// electric charge and hand grenades, three a side. The fight the benchmark times and the replay test
// plays twice. No test framework here.
#include <cstdint>
#include <vector>

#include "bench/BenchRoom.h"
#include "tests/heroes/WeaponWorld.h"

namespace Quornix::Heroes::Testing {

class Firefight {
public:
    static constexpr int Clients = 6;
    static constexpr double Frame = 1.0 / 60;

    enum Weapon { Grenade = 1, Hammer = 4, Uzi = 5, Chain = 12, Charge = 15, Shotgun = 22 };

    static std::vector<TestWeapon> Arsenal() {
        WeaponServer hammer = Gun(), chain = Gun(), charge = Gun(), grenade = Gun();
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
                {Chain, chain, ""}, {Charge, charge, ""}, {Grenade, grenade, GrenadeTemplate}};
    }

    // Who fights where: team one at z = 0 facing +z, team two 7 m away facing back; the hammer stands
    // close.
    struct Fighter {
        Weapon weapon;
        Team team;
        Engine::Vector3 at;
    };
    static constexpr Fighter Fighters[Clients] = {
        {Uzi, Team::TeamOne, {-3, 0, 0}},   {Hammer, Team::TeamOne, {0, 0, 4.5f}},
        {Chain, Team::TeamOne, {3, 0, 0}},  {Shotgun, Team::TeamTwo, {-3, 0, 7}},
        {Charge, Team::TeamTwo, {0, 0, 7}}, {Grenade, Team::TeamTwo, {3, 0, 7}},
    };

    // Every client's scene, the catalogue loaded and the six heroes spawned and known everywhere.
    explicit Firefight(float health, const Bench::BenchRoomOptions& options = {})
        : clients(Clients, "fight", Frame, options) {
        clients.Each([&](int i) {
            BuildWeaponScene(clients.Client(i), weapons);
            Engine::AppStatic<TestHeroSettings>::Get().health = health;
        });
        clients.StepAll(10);  // the catalogue rows load
        clients.Each([&](int i) {
            const Fighter& f = Fighters[i];
            SpawnTestHero(f.team, static_cast<std::int16_t>(i + 1), f.weapon, f.at,
                          f.team == Team::TeamOne ? 0.0f : 180.0f);
        });
        clients.StepAll(30);
    }

    // Health the heroes lost, as client 0 sees it.
    float HealthLost() {
        Engine::Application::Scope scope(clients.App(0));
        float lost = 0;
        for (auto* hero : Engine::GameObject::FindObjectsOfType<DamageHandler>())
            lost += hero->HealthMaximal() - hero->HealthCurrent();
        return lost;
    }
    // Remote calls the whole room has made.
    std::uint64_t RemoteCalls() {
        std::uint64_t calls = 0;
        for (int i = 0; i < Clients; ++i) calls += clients.Client(i).RpcsSent();
        return calls;
    }
    void StepAll(int frames = 1) { clients.StepAll(frames); }

    Bench::BenchRoom clients;
    std::vector<TestWeapon> weapons = Arsenal();
};

}  // namespace Quornix::Heroes::Testing
