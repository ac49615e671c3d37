#pragma once
// The weapon battle world that tests and benchmarks share: a test hero with its weapon, the test weapons'
// catalogue rows and templates (or the game's own catalogues), and the map and templates every client of
// a battle builds. No test framework here.
#include <cstdio>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "backend/records/Records.h"
#include "battle/HeroTemplates.h"
#include "battle/LevelController.h"
#include "battle/LevelModeControllerAbstract.h"
#include "data/ServerData.h"
#include "data/cache/VersionedCache.h"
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
#include "heroes/weapons/WeaponTemplateTypes.h"
#include "heroes/weapons/WeaponVisualData.h"
#include "platform/engine/core/Resources.h"
#include "platform/engine/navigation/MapLoader.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/storage/Preferences.h"
#include "platform/net/Network.h"
#include "platform/net/NetworkView.h"

namespace Quornix::Heroes::Testing {

// What every test hero of a client starts with.
struct TestHeroSettings {
    float health = 100;
};

// A hero for weapon tests: identity from the instantiation data, a body collider, a hitbox for explosions
// and a body point one metre up.
class TestHeroRoot : public Engine::Component {
public:
    float health = 100;
    // A bystander: its weapon is hidden in its first frame, before the weapon system aims.
    bool unarmed = false;

protected:
    void Awake() override {
        health = Engine::AppStatic<TestHeroSettings>::Get().health;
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
        auto* mode = Battle::LevelModeControllerAbstract::Instance();
        mode->OnSomebodyAwake(identity.PlayerID, transform(), identity.team);
        // Aim and effects go to the chest, as on a skinned hero.
        for (auto& player : mode->GetPlayers())
            if (player.ID == identity.PlayerID) player.body.Reset(transform()->FindDeep("Body"));
        handler->OnDeath.Add([this, identity](HeroGlobalData killer) {
            Battle::LevelModeControllerAbstract::Instance()->OnSomebodyDead(killer.PlayerID,
                                                                            identity.PlayerID);
        });
    }
    void Update() override {
        if (!unarmed || hidden) return;
        hidden = true;
        GetComponent<WeaponSystem>()->HideWeapon();
    }

private:
    bool hidden = false;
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
            "Body",
            [](Engine::GameObject& b) {
                b.transform()->SetLocalPosition({0, 1, 0});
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

// A catalogue's records in the local cache under a version newer than any the client knows, read from
// there by the catalogue's loader as at start-up.
inline void LoadCachedCatalogue(Data::IServerDataLoader& loader, std::string_view fullName,
                                const std::string& json) {
    auto& prefs = Engine::Preferences::Current();
    prefs.SetString(std::string(fullName), json);
    prefs.SetString(std::string(fullName) + std::string(Data::VersionedCache::VERSION), "9.9");
    Foundation::CoroutineTicker::Ensure().StartCoroutine(loader.LoadData());
}

// The game's own hero and weapon catalogues (the fixture game data the local backend serves); `tune` may
// change the weapon records first. False when a file cannot be read.
inline bool LoadFixtureGameData(const std::function<void(nlohmann::json& weapons)>& tune = {}) {
    namespace Nv = VantrelLab::Nivorn;
    const auto folder = Engine::Application::Require().Settings().assetsFolder / "gamedata";
    auto read = [&](const char* file) {
        std::ifstream in(folder / file);
        return nlohmann::json::parse(in, nullptr, false);
    };
    nlohmann::json weapons = read("weapons.json");
    const nlohmann::json heroes = read("heroes.json");
    if (!weapons.is_array() || !heroes.is_array()) return false;
    if (tune) tune(weapons);
    LoadCachedCatalogue(Data::ServerData::WeaponsLoader(), Nv::Weapons::WeaponItemModel::FullName,
                        weapons.dump());
    LoadCachedCatalogue(Data::ServerData::CharactersLoader(), Nv::Characters::CharacterItemModel::FullName,
                        heroes.dump());
    return true;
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
    LoadCachedCatalogue(Data::ServerData::WeaponsLoader(), Nv::Weapons::WeaponItemModel::FullName,
                        Nv::WriteJson(items));
}

// Counts how often its object was shown; the pool shows a copy once when it makes it, then at every take.
class ShownCounter : public Engine::Component {
public:
    int enables = 0;

protected:
    void OnEnable() override { ++enables; }
};

// How often objects of the template were taken from this client's pool.
inline int PoolTakes(std::string_view path) {
    int takes = 0;
    for (auto* c : Engine::GameObject::FindObjectsOfType<ShownCounter>(true))
        if (c->gameObject()->Name() == path) takes += c->enables - 1;
    return takes;
}

// A static box collider on a layer of the map.
inline Engine::GameObject* MapBox(const std::string& name, const char* layer, Engine::Vector3 position,
                                  Engine::Vector3 size) {
    return Engine::GameObject::Build(name, [&](Engine::GameObject& g) {
        g.SetLayer(Engine::LayerMask::NameToLayer(layer));
        g.transform()->SetPosition(position);
        g.AddComponent<Engine::BoxCollider>()->SetSize(size);
    });
}

// The current client's networked test hero: team, nickname, id, weapon, character and levels.
inline Engine::GameObject* SpawnTestHero(Team team, std::int16_t id, int weapon, Engine::Vector3 position,
                                         float yaw = 0) {
    Net::ValueArray data{Net::Value(static_cast<std::int32_t>(team)),
                         Net::Value("hero" + std::to_string(id)),
                         Net::Value(id),
                         Net::Value(static_cast<std::int32_t>(weapon)),
                         Net::Value(std::int32_t{0}),
                         Net::Value(std::int32_t{0}),
                         Net::Value(std::int32_t{0})};
    return Net::Network::Get().Instantiate(HeroTemplate, position, Engine::Quat::Euler(0, yaw, 0), 0, data);
}

// What a battle map registers: the data templates of the assets (weapon models, shots, effects) and the
// hero templates with their effects.
inline void RegisterBattleTemplates(Engine::Resources& resources) {
    Engine::MapLoader::RegisterComponentTypes(resources);
    WeaponTemplateTypes::Register(resources);
    resources.LoadTemplateFolder();
    HeroTemplates::Register(resources);
}

// What every battle map holds: the pool, the mode, the scene root and the ground. Returns the mode.
inline Battle::LevelModeControllerAbstract* BuildBattleMap() {
    Engine::GameObject::Build("Pool",
                              [](Engine::GameObject& g) { g.AddComponent<Foundation::LocalObjectPool>(); });
    auto* mode = Engine::GameObject::Build("Mode", [](Engine::GameObject& g) {
                     g.AddComponent<Battle::LevelModeControllerAbstract>();
                 })->GetComponent<Battle::LevelModeControllerAbstract>();
    Engine::GameObject::Build("Level", [](Engine::GameObject& g) {
        g.AddComponent<Net::NetworkView>()->SetViewId(1);
        g.AddComponent<Battle::LevelController>();
    });
    MapBox("Ground", "Terrain", {0, -0.5f, 0}, {200, 1, 200})
        ->GetComponent<Engine::BoxCollider>()
        ->SetStatic(true);
    return mode;
}

// One client's battle scene for the test heroes: the layers, the identity type, the catalogue rows, the
// battle templates with the test weapons over them and the map.
inline void BuildWeaponScene(Net::NetworkClient& client, const std::vector<TestWeapon>& weapons) {
    Foundation::RuntimeValues::Layers().Init();
    HeroGlobalData::RegisterNetworkType(client);
    LoadWeaponRows(weapons);
    Engine::Resources& resources = Engine::Application::Require().GetResources();
    RegisterBattleTemplates(resources);
    RegisterTemplates(resources, weapons);
    BuildBattleMap();
}

}  // namespace Quornix::Heroes::Testing
