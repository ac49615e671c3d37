#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/records/Records.h"
#include "battle/LevelModeControllerAbstract.h"
#include "data/ServerData.h"
#include "effects/BlackBox.h"
#include "foundation/pools/LocalObjectPool.h"
#include "foundation/settings/RuntimeValues.h"
#include "foundation/start/CoroutineTicker.h"
#include "heroes/HeroGlobalData.h"
#include "heroes/HeroGlobalDataComponent.h"
#include "heroes/LifeObjDamageHandler.h"
#include "heroes/WeaponsStaticLib.h"
#include "heroes/explosions/Explosion.h"
#include "heroes/weapons/Interim.h"
#include "heroes/weapons/WeaponSystem.h"
#include "heroes/weapons/WeaponVisualData.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Preferences.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Rigidbody.h"
#include "platform/net/Network.h"
#include "platform/net/NetworkView.h"
#include "tests/net/NetRig.h"

namespace Quornix::Heroes::Testing {

// A hero for weapon tests: identity from the instantiation data, a body collider, a hitbox for explosions.
class TestHeroRoot : public Engine::Component {
public:
    float health = 100;

protected:
    void Awake() override {
        auto* view = GetComponent<Net::NetworkView>();
        const auto& data = view->InstantiationData();
        const auto team = static_cast<Team>(Net::NetworkView::Arg<std::int32_t>(data, 0).value_or(0));
        const auto id = Net::NetworkView::Arg<std::int16_t>(data, 2).value_or(0);
        GetComponent<HeroGlobalDataComponent>()->SetData(id, team, view->ViewId(), view->OwnerActorNumber());
    }
    void Start() override {
        DamageHandler* handler = GetComponent<LifeObjDamageHandler>();
        handler->Init();
        handler->SetHealth(health);
        const auto& identity = GetComponent<HeroGlobalDataComponent>()->Data();
        Battle::LevelModeControllerAbstract::Instance()->OnSomebodyAwake(identity.PlayerID, transform(),
                                                                         identity.team);
        handler->OnDeath.Add([this, identity](HeroGlobalData killer) {
            Battle::LevelModeControllerAbstract::Instance()->OnSomebodyDead(killer.PlayerID,
                                                                            identity.PlayerID);
        });
    }
};

struct TestWeapon {
    int id;
    WeaponServer numbers;
    std::string projectile;  // template of the networked projectile or grenade
};

// A plain gun: 10 points every 0.5 s, 10 m long and 2 m wide.
inline WeaponServer Gun() {
    WeaponServer s;
    s.WeaponLevel = 0;
    s.Damage = 10;
    s.RateOfFire = 0.5f;
    s.WeaponDistance = 10;
    s.TargetWidth = 2;
    return s;
}

inline constexpr const char* HeroTemplate = "Test/WeaponHero";
inline constexpr const char* GrenadeTemplate = "Test/Grenade";
inline constexpr const char* BoomEffect = "Test/Boom";

inline void RegisterTemplates(Engine::Resources& res, const std::vector<TestWeapon>& weapons) {
    res.RegisterTemplate(HeroTemplate, [](Engine::GameObject& g) {
        g.SetTag("Player");
        g.SetLayer(Engine::LayerMask::NameToLayer("Player"));
        g.AddComponent<Net::NetworkView>();
        auto* body = g.AddComponent<Engine::Rigidbody>();
        body->SetIsKinematic(true);
        auto* capsule = g.AddComponent<Engine::CapsuleCollider>();
        capsule->SetRadius(0.4f);
        capsule->SetHeight(1.8f);
        capsule->SetCenter({0, 0.9f, 0});
        g.AddComponent<HeroGlobalDataComponent>();
        g.AddComponent<Effects::BlackBox>();
        g.AddComponent<LifeObjDamageHandler>();
        g.AddComponent<TestHeroRoot>();
        Engine::GameObject::Build(
            "Hitbox",
            [](Engine::GameObject& h) {
                h.SetTag("Player");
                h.SetLayer(Engine::LayerMask::NameToLayer("Ragdoll"));
                auto* s = h.AddComponent<Engine::SphereCollider>();
                s->SetRadius(0.5f);
                s->SetIsTrigger(true);
                h.transform()->SetLocalPosition({0, 1, 0});
            },
            g.transform());
        Engine::GameObject::Build(
            "RightHand",
            [](Engine::GameObject& h) {
                h.transform()->SetLocalPosition({0.3f, 1.0f, 0.3f});
            },
            g.transform());
        g.AddComponent<WeaponSystem>();
    });
    for (const auto& w : weapons) {
        auto row = WeaponsStaticLib::GetWeaponClientPart(w.id);
        if (!row || row->WeaponTemplate.empty()) continue;
        const std::string projectile = w.projectile;
        res.RegisterTemplate(row->WeaponTemplate, [projectile](Engine::GameObject& g) {
            auto* visual = g.AddComponent<WeaponVisualData>();
            visual->weaponClient.projectileName = projectile;
            visual->weaponClient.explosionTemplate = BoomEffect;
        });
    }
    res.RegisterTemplate(GrenadeTemplate, [](Engine::GameObject& g) {
        g.SetLayer(Engine::LayerMask::NameToLayer("Weapon"));
        g.AddComponent<Net::NetworkView>();
        auto* body = g.AddComponent<Engine::Rigidbody>();
        body->SetMass(1);
        auto* s = g.AddComponent<Engine::SphereCollider>();
        s->SetRadius(0.1f);
        s->SetEnabled(false);
        g.AddComponent<GeneralGrenade>();
    });
    res.RegisterTemplate(BoomEffect, [](Engine::GameObject&) {});
    res.RegisterTemplate("Slash", [](Engine::GameObject&) {});
}

// The backend's weapon records for the test weapons, read by the catalogue loader as at start-up.
inline void LoadWeaponRows(const std::vector<TestWeapon>& weapons) {
    namespace Nv = VantrelLab::Nivorn;
    Nv::RecordList<Nv::Weapons::WeaponItemModel> items;
    int guid = 1;
    for (const auto& w : weapons) {
        const WeaponServer& n = w.numbers;
        auto item = std::make_shared<Nv::Weapons::WeaponItemModel>();
        item->ClientScriptId = std::to_string(WeaponsStaticLib::BackendScriptId(w.id));
        char text[40];
        std::snprintf(text, sizeof text, "00000000-0000-0000-0000-%012d", guid++);
        item->Id = *Nv::Guid::Parse(text);
        item->FireRate = n.RateOfFire;
        item->Distance = n.WeaponDistance;
        item->TargetWidth = n.TargetWidth;
        item->SpeedBoost = n.SpeedBoost;
        item->ExplosionTimer = n.ExplosionActivateAfter;
        item->ExplosionTargetRadius = n.ExplosionTargetRadius;
        item->ExplosionDamageRadius = n.ExplosionDamageRadius;
        item->SubTargetDistance = n.SubTargetDistance;
        item->SubTargetFireRate = n.SubTargetDamageSpeed;
        item->BonusDamageBuildInTime = n.BonusDamageBuildinTime;
        item->BonusDamageStep = n.BonusDamageStep;
        item->BonusDamageMax = n.BonusDamageMax;
        item->TrackingTime = n.TrackingTime;
        item->Levels.emplace();
        auto row = std::make_shared<Nv::Weapons::WeaponLevelModel>();
        row->LevelNumber = n.WeaponLevel;
        row->Damage = n.Damage;
        row->SubTargetDamage = n.SubTargetDamage;
        item->Levels->push_back(row);
        items.push_back(item);
    }
    auto& prefs = Engine::Preferences::Current();
    prefs.SetString(Nv::Weapons::WeaponItemModel::FullName, Nv::WriteJson(items));
    prefs.SetString(std::string(Nv::Weapons::WeaponItemModel::FullName) + "Version", "9.9");
    Foundation::CoroutineTicker::Ensure().StartCoroutine(Data::ServerData::WeaponsLoader().LoadData());
}

// Client applications in one room, each with the same map: ground, walls, the battle mode and the pool.
class WeaponRig {
public:
    explicit WeaponRig(int clients, std::vector<TestWeapon> weapons)
        : net(clients), weapons(std::move(weapons)), clientCount(clients) {
        for (int i = 0; i < clients; ++i) {
            net.On(i, [&] {
                Foundation::RuntimeValues::Layers().Init();
                HeroGlobalData::RegisterNetworkType(net.Client(i));
                LoadWeaponRows(this->weapons);
                RegisterTemplates(net.App(i).GetResources(), this->weapons);
                Engine::GameObject::Build(
                    "Pool", [](Engine::GameObject& g) { g.AddComponent<Foundation::LocalObjectPool>(); });
                Engine::GameObject::Build("Mode", [](Engine::GameObject& g) {
                    g.AddComponent<Battle::LevelModeControllerAbstract>();
                });
                Engine::GameObject::Build("Level", [](Engine::GameObject& g) {
                    g.AddComponent<Net::NetworkView>()->SetViewId(1);
                    g.AddComponent<Battle::LevelController>();
                });
                Box("Ground", "Terrain", {0, -0.5f, 0}, {200, 1, 200});
                return 0;
            });
        }
        net.Room(clients);
    }

    static Engine::GameObject* Box(const std::string& name, const char* layer, Engine::Vector3 position,
                                   Engine::Vector3 size) {
        return Engine::GameObject::Build(name, [&](Engine::GameObject& g) {
            g.SetLayer(Engine::LayerMask::NameToLayer(layer));
            g.transform()->SetPosition(position);
            g.AddComponent<Engine::BoxCollider>()->SetSize(size);
        });
    }
    // A wall on every client.
    void Wall(Engine::Vector3 position, Engine::Vector3 size) {
        for (int i = 0; i < Clients(); ++i)
            net.On(i, [&] { return Box("Wall", "VecticalObject", position, size); });
    }

    // A hero of client `owner`, facing +z unless turned.
    int Spawn(int owner, Team team, std::int16_t id, int weapon, Engine::Vector3 position, float yaw = 0) {
        net.On(owner, [&] {
            Net::ValueArray data{Net::Value(static_cast<std::int32_t>(team)),
                                 Net::Value("hero" + std::to_string(id)),
                                 Net::Value(id),
                                 Net::Value(static_cast<std::int32_t>(weapon)),
                                 Net::Value(std::int32_t{0}),
                                 Net::Value(std::int32_t{0}),
                                 Net::Value(std::int32_t{0})};
            return Net::Network::Get().Instantiate(HeroTemplate, position, Engine::Quat::Euler(0, yaw, 0), 0,
                                                   data);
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
