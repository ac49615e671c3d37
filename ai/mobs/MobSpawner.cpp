/*
 * Sends a family's creatures out of a pool and keeps count of those still to come and those alive.
 * Init must set the number and the record before StartSpawn runs the family's routine, which can
 * release waves through CreateNextWave. A death comes back through OneMobDead, which tells the
 * round when all is done, and through ReturnToPool, which parks the body after a delay. The master
 * streams both counts, so that a new master can go on from them.
 */
#include "ai/mobs/MobSpawner.h"

#include <algorithm>
#include <cmath>

#include "ai/mobs/MobRelation.h"
#include "battle/net/NetworkMessageInterceptor.h"
#include "data/ServerData.h"
#include "foundation/pools/LocalObjectPool.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/net/Network.h"
#include "platform/net/NetworkStream.h"
#include "platform/net/NetworkView.h"

namespace Quornix::AI {

void MobSpawner::Awake() {
    if (!networkView) networkView.Reset(GetComponent<Net::NetworkView>());
}

bool MobSpawner::IsMaster() const {
    return Net::Network::Client().IsMasterClient();
}

// Resets the counts even when it then fails for want of a record, so a false result leaves a
// spawner that must not be started. An empty name keeps the present prefab name.
bool MobSpawner::Init(int number, const std::string& name) {
    remainingNumber = number;
    aliveNumber = 0;
    waveReleasesLeft = 0;
    if (!name.empty()) namePrefab = name;
    MobItem = Data::ServerData::Mobs().GetModel(mobServerName);
    if (!MobItem) {
        Engine::Log::Error("[Mob] no mob record named \"" + mobServerName + "\" for " + gameObject()->Name());
        return false;
    }
    return true;
}

// Counts every pool member whose state is not inPull, flying ones included. The states arrive by
// message and the count by stream, so the two can differ when the master leaves. The number still
// to come is left as it was.
void MobSpawner::RecountLiving() {
    Battle::NetworkObjectPool* pool = mobPool.Get();
    if (!pool) return;
    int living = 0;
    for (Net::NetworkView* view : pool->Members())
        if (const MobRelation* relation = view->GetComponent<MobRelation>();
            relation && relation->currentState != MobState::inPull)
            ++living;
    if (living != aliveNumber)
        Engine::Log::Info("[Mob] " + gameObject()->Name() + ": " + std::to_string(living) +
                          " creatures live, not the " + std::to_string(aliveNumber) + " last streamed");
    aliveNumber = living;
}

void MobSpawner::StartSpawn() {
    // One spawn routine at a time: a restart, as after a change of master, must not release
    // creatures twice over.
    if (spawnRoutine) StopCoroutine(spawnRoutine);
    spawnRoutine = StartCoroutine(StartSpawnCoroutine());
}

void MobSpawner::OneMobDead() {
    if (!IsMaster()) return;
    // The death is taken off before AllSent is asked, so that the last creature's own death can
    // end the spawner's work.
    --aliveNumber;
    if (AllSent() && allMobDeathAction) {
        Engine::Log::Info(gameObject()->Name() + " end");
        allMobDeathAction();
    }
}

void MobSpawner::ReturnToPool(MobRelation* mobRelation) {
    StartCoroutine(ReturnToPoolCoroutine(Engine::Ref<MobRelation>(mobRelation)));
}

Engine::Routine MobSpawner::ReturnToPoolCoroutine(Engine::Ref<MobRelation> mobRelation) {
    return ParkLater(std::move(mobRelation), mobPool, DELAY_BEFORE_POOL_RETURN);
}

// The parameters are taken by value because the routine outlives its caller. After the wait both
// references are looked up again, since creature or pool may have been destroyed meanwhile.
Engine::Routine MobSpawner::ParkLater(Engine::Ref<MobRelation> mobRelation,
                                      Engine::Ref<Battle::NetworkObjectPool> pool, float delay) {
    co_await Engine::WaitForSeconds{delay};
    MobRelation* relation = mobRelation.Get();
    Battle::NetworkObjectPool* into = pool.Get();
    if (!relation || !into) co_return;
    // Taken out again meanwhile (a wave that came before this client's first parking): it lives on.
    if (relation->currentState != MobState::inPull) co_return;
    into->ReturnToPool(relation->networkView.Get());
}

// Accepts at most MaxWave values, each a vector with finite coordinates. An empty array passes.
bool MobFlySpawner::AreSkyPoints(const Net::ValueArray& points) {
    if (points.size() > MaxWave) return false;
    return std::all_of(points.begin(), points.end(), [](const Net::Value& v) {
        const auto p = v.As<Engine::Vector3>();
        return p && std::isfinite(p->x) && std::isfinite(p->y) && std::isfinite(p->z);
    });
}

void MobFlySpawner::Awake() {
    MobSpawner::Awake();
    Net::NetworkView* view = networkView.Get();
    if (!view) {
        Engine::Log::Error("[Mob] the spawner " + gameObject()->Name() + " has no network view");
        return;
    }
    view->On(this, CreatePuffEffectCall, [this](const Net::ValueArray& points) {
        std::vector<Engine::Vector3> skyPoints;
        skyPoints.reserve(points.size());
        for (const Net::Value& v : points)
            skyPoints.push_back(v.As<Engine::Vector3>().value_or(Engine::Vector3(0)));
        CreatePuffEffect(skyPoints);
    });
    // The order in the tuple must match the reader's parameters: remaining first, then alive. The
    // wave's unreleased count is not streamed.
    view->Observe(
        this, Stream,
        [this] {
            return std::tuple(static_cast<std::int32_t>(remainingNumber),
                              static_cast<std::int32_t>(aliveNumber));
        },
        [this](std::int32_t remaining, std::int32_t alive) {
            remainingNumber = remaining;
            aliveNumber = alive;
        });
}

void MobFlySpawner::Start() {
    if (Battle::NetworkMessageInterceptor* interceptor = Battle::NetworkMessageInterceptor::Instance())
        masterSwitched = interceptor->MasterClientSwitchedEvent.Connect(
            [this](const Net::PlayerPtr& newMaster) { OnMasterClientSwitched(newMaster); });
}

void MobFlySpawner::OnDestroy() {
    masterSwitched.Disconnect();
}

// The new master starts the family's routine afresh, with the counts it last received.
void MobFlySpawner::OnMasterClientSwitched(const Net::PlayerPtr& newMaster) {
    const Net::PlayerPtr local = Net::Network::Client().LocalPlayer();
    if (local && newMaster && newMaster->actorNumber == local->actorNumber) StartSpawn();
}

// A family has to override this; the base logs and ends without sending anything.
Engine::Routine MobFlySpawner::StartSpawnCoroutine() {
    Engine::Log::Error("[Mob] " + gameObject()->Name() + ": a fly spawner of no family has no spawn routine");
    co_return;
}

Engine::Routine MobFlySpawner::CreateNextWave(std::vector<TwoPoints> positions) {
    const std::size_t count =
        std::min(static_cast<std::size_t>(std::max(_oneTimeSpawnNumber, 0)), positions.size());
    // Added, not assigned, so that waves that overlap share one count.
    waveReleasesLeft += static_cast<int>(count);
    for (std::size_t i = 0; i < count; ++i) {
        Battle::NetworkObjectPool* pool = mobPool.Get();
        Engine::GameObject* mob = pool ? pool->GetPooledObject() : nullptr;
        MobRelation* relation = mob ? mob->GetComponent<MobRelation>() : nullptr;
        if (!relation) {
            Engine::Log::Error("[Mob] " + gameObject()->Name() + " got no creature from its pool");
            // Takes back what this wave will not release: with 5 planned and a failure at i = 2,
            // it subtracts the 3 left. The floor of 0 covers an Init that reset the count during
            // the wave.
            waveReleasesLeft = std::max(waveReleasesLeft - static_cast<int>(count - i), 0);
            co_return;
        }
        Engine::Transform* body = mob->transform();
        const Engine::Vector3 sky = positions[i].GetSkyPoint();
        Engine::Vector3 island = positions[i].GetIslandPoint();
        body->SetPosition(sky);
        Engine::Vector3 look = island;
        // Looking at the island at the creature's own height turns it without tilting it down.
        look.y = sky.y;
        body->LookAt(look);
        // Comes after the placing, so that the flight starts from the sky point.
        relation->StartFly(island);
        --remainingNumber;
        ++aliveNumber;
        if (waveReleasesLeft > 0) --waveReleasesLeft;
        co_await Engine::WaitForSeconds{WaveStep};
    }
}

// Uses the same limit as CreateNextWave, so there is no more than one puff for each creature of
// the wave.
void MobFlySpawner::CreatePuffEffect(const std::vector<Engine::Vector3>& skyPoints) {
    const std::size_t count =
        std::min(static_cast<std::size_t>(std::max(_oneTimeSpawnNumber, 0)), skyPoints.size());
    for (std::size_t i = 0; i < count; ++i)
        Foundation::LocalObjectPool::GetObjectFromPool(PuffEffect, skyPoints[i],
                                                       Engine::Quaternion(1, 0, 0, 0), PuffLifetime);
}

// Only the sky points travel, in the order of the positions. The target All includes the sender,
// which shows its puffs through the same handler.
void MobFlySpawner::RPC_CreatePuffEffect(const std::vector<TwoPoints>& positions) {
    Net::ValueArray points;
    points.reserve(positions.size());
    for (const TwoPoints& p : positions) points.emplace_back(p.GetSkyPoint());
    if (Net::NetworkView* view = networkView.Get())
        view->Send(CreatePuffEffectCall, Net::RpcTarget::All, points);
}

}  // namespace Quornix::AI
