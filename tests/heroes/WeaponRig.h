#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/heroes/WeaponWorld.h"
#include "tests/net/NetRig.h"

namespace Quornix::Heroes::Testing {

// Client applications in one room, each with the same map: ground, walls, the battle mode and the pool.
class WeaponRig {
public:
    explicit WeaponRig(int clients, std::vector<TestWeapon> weapons)
        : net(clients), weapons(std::move(weapons)), clientCount(clients) {
        for (int i = 0; i < clients; ++i)
            net.On(i, [&] {
                BuildWeaponScene(net.Client(i), this->weapons);
                return 0;
            });
        net.Room(clients);
    }

    static Engine::GameObject* Box(const std::string& name, const char* layer, Engine::Vector3 position,
                                   Engine::Vector3 size) {
        return MapBox(name, layer, position, size);
    }
    // A wall on every client.
    void Wall(Engine::Vector3 position, Engine::Vector3 size) {
        for (int i = 0; i < Clients(); ++i)
            net.On(i, [&] { return Box("Wall", "VecticalObject", position, size); });
    }
    // A template on every client (over the one of the same path).
    void Template(const std::string& path, const std::function<void(Engine::GameObject&)>& build) {
        for (int i = 0; i < Clients(); ++i) net.App(i).GetResources().RegisterTemplate(path, build);
    }
    // Objects of the template taken from client i's pool.
    int Takes(int client, const std::string& path) {
        return net.On(client, [&] { return PoolTakes(path); });
    }

    // A hero of client `owner`, facing +z unless turned.
    int Spawn(int owner, Team team, std::int16_t id, int weapon, Engine::Vector3 position, float yaw = 0) {
        net.On(owner, [&] { return SpawnTestHero(team, id, weapon, position, yaw); });
        return id;
    }
    // A hero that never attacks.
    int Bystander(int owner, Team team, std::int16_t id, Engine::Vector3 position, float yaw = 0) {
        net.On(owner, [&] {
            auto* hero = SpawnTestHero(team, id, weapons.front().id, position, yaw);
            if (hero) hero->GetComponent<TestHeroRoot>()->unarmed = true;
            return 0;
        });
        return id;
    }

    Engine::GameObject* Hero(int client, int id) {
        return net.On(client, [&]() -> Engine::GameObject* {
            for (auto* c : Engine::GameObject::FindObjectsOfType<HeroGlobalDataComponent>())
                if (c->Data().PlayerID == id) return c->gameObject();
            return nullptr;
        });
    }
    float Health(int client, int id) {
        auto* hero = Hero(client, id);
        return hero ? hero->GetComponent<DamageHandler>()->HealthCurrent() : -1;
    }
    WeaponSystem* Weapons(int client, int id) {
        auto* hero = Hero(client, id);
        return hero ? hero->GetComponent<WeaponSystem>() : nullptr;
    }
    // Keeps a hero from attacking (its weapon does not aim while hidden).
    void Disarm(int owner, int id) {
        net.On(owner, [&] {
            Weapons(owner, id)->HideWeapon();
            return 0;
        });
    }
    void Step(int frames = 1, double dt = 1.0 / 60.0) { net.Step(frames, dt); }
    int Clients() const { return clientCount; }

    Net::Testing::NetRig net;
    std::vector<TestWeapon> weapons;
    int clientCount = 0;
};

}  // namespace Quornix::Heroes::Testing
