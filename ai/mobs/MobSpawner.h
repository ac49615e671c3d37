#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ai/mobs/TwoPointsHolder.h"
#include "backend/records/MobRecords.h"
#include "battle/net/NetworkObjectPool.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Routine.h"
#include "platform/net/PayloadDecl.h"
#include "platform/net/Player.h"
#include "platform/net/RpcDecl.h"

namespace Quornix::Net {
class NetworkView;
class NetworkStream;
}  // namespace Quornix::Net

namespace Quornix::AI {

class MobRelation;

// The base of a family's spawner (and of the boss spawner): the round's counts, the family's record,
// its networked pool, and the report once the last creature of the round has died.
class MobSpawner : public Engine::Component {
public:
    static constexpr float DELAY_BEFORE_POOL_RETURN = 1.5f;

    Engine::Ref<Net::NetworkView> networkView;
    int remainingNumber = 0;
    int aliveNumber = 0;
    Engine::Ref<Battle::NetworkObjectPool> mobPool;
    std::shared_ptr<VantrelLab::Nivorn::Mobs::MobItemModel> MobItem;
    std::string mobServerName;
    std::string namePrefab;
    std::function<void()> deathMobAction;
    std::function<void()> allMobDeathAction;
    float delayAfterPuff = 1.3f;

    // The round's count and the family's record; false (with a logged error) when the catalogue lacks it.
    virtual bool Init(int number, const std::string& name);
    virtual void InitAllMobDeathAction(std::function<void()> action) {
        allMobDeathAction = std::move(action);
    }
    virtual void StartSpawn();
    virtual Engine::Routine StartSpawnCoroutine() = 0;
    virtual void OneMobDead();
    virtual bool IsActive() const { return remainingNumber > 0 || aliveNumber > 0 || waveReleasesLeft > 0; }
    virtual Engine::Routine CreateNextWave(std::vector<TwoPoints> positions) = 0;
    virtual Engine::Routine ReturnToPoolCoroutine(Engine::Ref<MobRelation> mobRelation);
    // Every client: parks the creature 1.5 s later.
    void ReturnToPool(MobRelation* mobRelation);
    bool IsMaster() const;
    // A new master's count of the family's creatures out of the pool, read from the creatures themselves
    // rather than from the old master's last stream, which may be a death behind.
    void RecountLiving();

protected:
    void Awake() override;
    bool WantsFrameCalls() const override { return false; }
    // Parks the creature in `pool` after `delay`, unless it was taken out again meanwhile.
    static Engine::Routine ParkLater(Engine::Ref<MobRelation> mobRelation,
                                     Engine::Ref<Battle::NetworkObjectPool> pool, float delay);
    // Nothing left to send, to release or to kill: the family's part of the round is over.
    bool AllSent() const { return remainingNumber <= 0 && aliveNumber <= 0 && waveReleasesLeft <= 0; }
    Engine::RoutineHandle spawnRoutine;
    // Creatures of a started wave not yet out. A wave releases one every 0.1 s and may overshoot the
    // round's count: until its last one is out, killing the ones already out does not end the round.
    int waveReleasesLeft = 0;
};

// The boss's spawner as the round spawner sees it.
class BossRoundSpawner : public MobSpawner {
public:
    // Master: brings the next boss in; false when none is left, and the round does not wait for one.
    virtual bool RPC_InitNextBoss() = 0;
};

// A spawner whose creatures fly in from sky points in waves, with a cloud puff where each will appear;
// its counters are streamed from the master, and a new master spawns on from them.
class MobFlySpawner : public MobSpawner {
public:
    static constexpr std::string_view PuffEffect = "ParticleSystems/RespawnWindowCloud";
    static constexpr float PuffLifetime = 2;
    static constexpr float WaveStep = 0.1f;
    static constexpr std::size_t MaxWave = 64;
    static bool AreSkyPoints(const Net::ValueArray& points);
    // The creatures still to come and those alive, from the master.
    static constexpr Net::StreamDecl Stream{"fly spawner", Net::RpcSender::ViewOwnerOrMaster,
                                            Net::RpcArg<std::int32_t>{}, Net::RpcArg<std::int32_t>{}};
    static constexpr Net::RpcDecl<Net::ValueArray> CreatePuffEffectCall{
        "CreatePuffEffect", Net::RpcSender::Master,
        Net::RpcArg<Net::ValueArray>{}.Known(&AreSkyPoints, "not a list of sky points")};

    int _oneTimeSpawnNumber = 1;
    float _wavePause = 2;

    Engine::Routine StartSpawnCoroutine() override;
    Engine::Routine CreateNextWave(std::vector<TwoPoints> positions) override;
    virtual void CreatePuffEffect(const std::vector<Engine::Vector3>& skyPoints);
    void RPC_CreatePuffEffect(const std::vector<TwoPoints>& positions);
    void OnMasterClientSwitched(const Net::PlayerPtr& newMaster);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Connection masterSwitched;
};

}  // namespace Quornix::AI
