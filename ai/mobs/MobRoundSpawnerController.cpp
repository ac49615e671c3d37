#include "ai/mobs/MobRoundSpawnerController.h"

#include <algorithm>

#include "battle/LevelController.h"
#include "foundation/util/SceneInstance.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Resources.h"
#include "platform/engine/navigation/MapLoader.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/net/Network.h"
#include "platform/net/NetworkView.h"

namespace Quornix::AI {

void MobCommon::Awake() {
    AbstractMob::Awake();
    if (auto* identity = _heroGlobalData.Get()) {
        const std::int32_t view = _networkView ? _networkView->ViewId() : 0;
        identity->SetData(static_cast<std::int16_t>(view), Heroes::Team::Mob, view, 0);
    }
    if (MobHealthLogic* health = _mobHealth.Get())
        diedConnection = health->OnDied.Connect([this](const Heroes::HeroGlobalData& source) {
            if (MobRoundSpawnerController* spawner = MobRoundSpawnerController::Instance())
                spawner->OnMobKilled.Invoke(points, source);
        });
}

void MobCommon::OnDestroy() {
    diedConnection.Disconnect();
    if (Battle::LevelController* level = Battle::LevelController::Instance()) level->RemoveMob(transform());
}

void MobCommon::Damage(float damageWeapon, int weaponID, const Engine::Vector3& applyPosition,
                       const Heroes::HeroGlobalData& sourceDamage) {
    MobHealthLogic* health = _mobHealth.Get();
    if (!health || health->isDead) return;
    health->RPC_Damage(damageWeapon, weaponID, applyPosition, sourceDamage);
}

void MobCommon::RegisterTemplate(Engine::Resources& resources) {
    if (resources.HasTemplate(Template)) return;
    resources.RegisterTemplate(std::string(Template), [](Engine::GameObject& go) {
        go.SetTag("Mob");
        go.SetLayer(Engine::LayerMask::NameToLayer("Mob"));
        go.AddComponent<Net::NetworkView>();
        go.AddComponent<Heroes::HeroGlobalDataComponent>();
        auto* body = go.AddComponent<Engine::CapsuleCollider>();
        body->SetRadius(0.5f);
        body->SetHeight(1.8f);
        go.AddComponent<Engine::Rigidbody>()->SetIsKinematic(true);
        go.AddComponent<MobHealthLogic>()->healthMaximal = 40;
        go.AddComponent<MobCommon>();
    });
}

MobRoundSpawnerController* MobRoundSpawnerController::Instance() {
    return Foundation::GetInstance<MobRoundSpawnerController>();
}

void MobRoundSpawnerController::Awake() {
    Foundation::SetInstance<MobRoundSpawnerController>(this);
}

void MobRoundSpawnerController::OnDestroy() {
    Foundation::ClearInstance<MobRoundSpawnerController>(this);
}

void MobRoundSpawnerController::Init() {
    inited = true;
}

std::vector<Engine::Vector3> MobRoundSpawnerController::SpawnPlaces() const {
    std::vector<Engine::MapPoint*> points = Engine::GameObject::FindObjectsOfType<Engine::MapPoint>(true);
    std::stable_sort(points.begin(), points.end(),
                     [](const Engine::MapPoint* a, const Engine::MapPoint* b) { return a->index < b->index; });
    std::vector<Engine::Vector3> places;
    for (const Engine::MapPoint* point : points)
        if (point->group == "mobs") places.push_back(point->transform()->Position());
    if (places.empty()) places.push_back({0, 0, 0});
    return places;
}

void MobRoundSpawnerController::RoundInit(int round, std::function<void()> roundEnd) {
    _roundEnd = std::move(roundEnd);
    if (!inited) Init();
    Net::NetworkClient& client = Net::Network::Client();
    if (!client.IsMasterClient()) return;
    if (_roundMobs.empty()) {
        Engine::Log::Error("[Arena] the round spawner has no rounds: the round ends at once");
        if (_roundEnd) _roundEnd();
        return;
    }
    const std::size_t row = std::min<std::size_t>(static_cast<std::size_t>(std::max(round, 0)), _roundMobs.size() - 1);
    const int count = std::max(_roundMobs[row], 0);
    const std::vector<Engine::Vector3> places = SpawnPlaces();
    const int power = healthPower ? std::max(healthPower(), 1) : 1;
    spawnedInRound = 0;
    for (int i = 0; i < count; ++i) {
        Engine::GameObject* mob = Net::Network::Get().InstantiateSceneObject(
            _mobTemplate, places[static_cast<std::size_t>(i) % places.size()], Engine::Quat::Identity(), 0, {});
        if (!mob) continue;
        MobHealthLogic* health = mob->GetComponent<MobHealthLogic>();
        if (!health) {
            Engine::Log::Error("[Arena] the creature template " + _mobTemplate + " has no health");
            Net::Network::Get().Destroy(mob);
            continue;
        }
        health->healthMaximal *= static_cast<float>(power);
        health->Init();
        Engine::Ref<Engine::GameObject> ref(mob);
        health->OnDeath.Add([this, ref] { OnMobDeath(ref); });
        ++alive;
        ++spawnedInRound;
    }
    if (alive == 0 && _roundEnd) _roundEnd();
}

void MobRoundSpawnerController::OnMobDeath(Engine::Ref<Engine::GameObject> mob) {
    alive = std::max(alive - 1, 0);
    StartCoroutine(ReturnMob(mob));
    if (alive == 0 && _roundEnd) _roundEnd();
}

Engine::Routine MobRoundSpawnerController::ReturnMob(Engine::Ref<Engine::GameObject> mob) {
    co_await Engine::WaitForSeconds{ReturnDelay};
    if (Engine::GameObject* object = mob.Get()) Net::Network::Get().Destroy(object);
}

}  // namespace Quornix::AI
