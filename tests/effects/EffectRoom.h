#pragma once
// Two clients in one room with the game's hero template and catalogues: client 0 owns the bearer of the
// effects (team one), client 1 the other hero (team two), both disarmed so that only the tests hit.
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "effects/ZarnTemporaryEffectHandler.h"
#include "effects/core/TemporaryBuilder.h"
#include "heroes/PlayerDamageHandler.h"
#include "heroes/weapons/WeaponSystem.h"
#include "platform/engine/physics/Rigidbody.h"
#include "tests/fixtures/battle/HeroRig.h"

namespace Quornix::Testing {

using namespace Effects;
using Heroes::Team;

// A chain of `seconds` that fires the property at its start.
inline std::shared_ptr<Core::ITemporary> Lasting(std::shared_ptr<Core::IProperty> property, float seconds) {
    Core::TemporaryBuilder<> b;
    b.InitByLifetime("lasting", seconds).SetPropertyOnActivate(std::move(property));
    return b.Build();
}

class EffectRoom {
public:
    static constexpr int BearerClient = 0, OtherClient = 1;

    // The bearer carries `bearerWeapon` at its level 0 (the uzi, without effects, unless told).
    explicit EffectRoom(Engine::Vector3 bearerAt = {0, 0, 0}, Engine::Vector3 otherAt = {0, 0, 6},
                        int bearerWeapon = 5)
        : bearerAt(bearerAt) {
        room.LoadGameData();
        for (int client : {BearerClient, OtherClient})
            Heroes::HeroTemplates::RegisterSkins(room.rig.App(client).GetResources());
        bearer = room.Spawn(BearerClient, bearerAt, BearerData(bearerWeapon));
        other = room.Spawn(OtherClient, otherAt, Team::TeamTwo);
        room.Step(1);
        // Put away at once: a weapon that reaches the other hero would shoot it while the hops land.
        Disarm(BearerClient, bearer);
        Disarm(OtherClient, other);
        room.Seconds(1.5);  // the spawn hops land
        Disarm(BearerClient, bearer);
        Disarm(OtherClient, other);
        room.Step(2);
    }

    static Net::ValueArray BearerData(int weapon, int level = 0) {
        Heroes::PlayerInstantData d;
        d.team = Team::TeamOne;
        d.nickname = "hero1";
        d.PlayerID = 1;
        d.WeaponID = weapon;
        d.WeaponLevel = level;
        return d.ToArray();
    }
    // The bearer's player comes back with another weapon: a new hero, as after a respawn, disarmed.
    void Rearm(int weapon, int level = 0) {
        room.rig.On(BearerClient, [&] {
            Net::Network::Get().Destroy(room.Find<Heroes::DamageHandler>(BearerClient, bearer)->gameObject());
        });
        room.Step(2);
        bearer = room.Spawn(BearerClient, bearerAt, BearerData(weapon, level));
        room.Step(1);
        auto disarm = [&] {
            room.rig.On(BearerClient,
                        [&] { room.Find<Heroes::WeaponSystem>(BearerClient, bearer)->HideWeapon(); });
        };
        disarm();
        room.Seconds(1.5);
        disarm();
        room.Step(2);
    }

    template <class T>
    T* Get(int client, std::int32_t view) {
        return room.Find<T>(client, view);
    }
    template <class F>
    auto On(int client, F&& f) {
        return room.rig.On(client, std::forward<F>(f));
    }
    void Disarm(int client, std::int32_t view) {
        On(client, [&] { Get<Heroes::WeaponSystem>(client, view)->HideWeapon(); });
    }
    // The chain runs on the bearer, on the bearer's client.
    void Bear(const std::shared_ptr<Core::ITemporary>& chain) {
        On(BearerClient, [&] { Get<ZarnTemporaryEffectHandler>(BearerClient, bearer)->Handle(chain); });
    }
    // Long enough for a call to reach the other client and its answer to come back.
    void Sync() { room.Step(6); }
    // One hit of the bearer's weapon on each hero named, in one frame of the bearer's client.
    void Hit(std::initializer_list<std::int32_t> views, float damage = 1) {
        On(BearerClient, [&] {
            auto* action = Get<Heroes::WeaponSystem>(BearerClient, bearer)->Action();
            for (std::int32_t view : views)
                action->ApplyDamage(Get<Heroes::DamageHandler>(BearerClient, view), damage);
        });
    }
    float Health(int client, std::int32_t view) {
        return Get<Heroes::DamageHandler>(client, view)->HealthCurrent();
    }
    // Moves a hero on its owner's client; the other copy follows its stream.
    void Place(int owner, std::int32_t view, const Engine::Vector3& at) {
        On(owner, [&] {
            auto* t = Get<Heroes::DamageHandler>(owner, view)->transform();
            t->SetPosition(at);
            if (auto* body = t->gameObject()->GetComponent<Engine::Rigidbody>()) body->MovePosition(at);
        });
    }

    Engine::Vector3 bearerAt;
    HeroRoom room{2};
    std::int32_t bearer = 0;
    std::int32_t other = 0;
};

}  // namespace Quornix::Testing
