#pragma once
#include <cstdint>

#include "ai/mobs/MobSpawner.h"
#include "battle/net/NetworkObjectPool.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Routine.h"
#include "platform/net/Player.h"
#include "platform/net/RpcDecl.h"

namespace Quornix::Net {
class NetworkView;
}

namespace Quornix::AI {

class MobCommon;
class MobFly;
class MobSimpleBehaviourModel;

enum class MobState : std::int32_t { inPull = 0, Fly = 1, Life = 2 };

// The life cycle of a pooled networked creature: parked, flying in, living, back to the pool. The master
// drives it and tells the others the state, so that a new master resumes the creatures it finds flying
// or living. Each family (crows, ducks, griffins, worms) derives its relation from this.
class MobRelation : public Engine::Component, public Battle::PooledNetworkObject {
public:
    static constexpr float FirstInitDelay = 0.1f;
    static bool IsMobState(const std::int32_t& v) { return v >= 0 && v <= 2; }
    static constexpr Net::RpcDecl<Engine::Vector3> SyncFlyTargetCall{"SyncFlyTarget", Net::RpcSender::Master,
                                                                     Net::RpcArg<Engine::Vector3>{}.Finite()};
    static constexpr Net::RpcDecl<std::int32_t> ChangeStateCall{
        "ChangeState", Net::RpcSender::Master,
        Net::RpcArg<std::int32_t>{}.Known(&IsMobState, "unknown state")};
    static constexpr Net::RpcDecl ReturnToPoolCall{"ReturnToPool", Net::RpcSender::Master};
    static constexpr Net::RpcDecl FirstInitCall{"FirstInit", Net::RpcSender::Master};

    MobState currentState = MobState::inPull;
    Engine::Ref<Net::NetworkView> networkView;
    Engine::Ref<MobSimpleBehaviourModel> mobBehaviour;
    Engine::Ref<MobCommon> mobCommon;
    Engine::Ref<MobFly> mobFly;
    Engine::Vector3 flyTarget{0};

    virtual void InitMobStats() = 0;
    virtual void StartLife();
    // The handler of "ReturnToPool" on every client.
    virtual void ReturnToPool() = 0;
    virtual void FirstReturnToPool();
    virtual Engine::Routine FirstReturnToPoolCoroutine() = 0;
    virtual void ReInit() = 0;
    // A new master's start of a life it found going on: the common start unless a family's start does
    // more than begin a life (the duck's landing strike).
    virtual void ResumeLife() { StartLife(); }

    // Master: out of the pool towards `target`.
    void StartFly(const Engine::Vector3& target);
    void ContinueFly();
    // The family's death action, on the master.
    void Death();
    void RPC_ChangeState(MobState state);
    void RPC_FirstInit() override;
    void FirstInit();
    bool IsMaster() const;

protected:
    void Awake() override;
    void OnDestroy() override;
    bool WantsFrameCalls() const override { return false; }
    void OnMasterClientSwitched(const Net::PlayerPtr& newMaster);
    // A life set up from the family spawner's record, with this relation's death as its end.
    void InitFrom(const MobSpawner* spawner);
    // A life set up from `record` (none: logged, nothing set up), with this relation's death as its end.
    void InitFrom(const VantrelLab::Nivorn::Mobs::MobItemModel* record);
    // The family's "ReturnToPool": the master counts the death, every client parks its own copy.
    void ReturnTo(MobSpawner* spawner);
    // The first parking waits for the family's spawner, which may wake after its creatures.
    template <class Spawner>
    Engine::Routine ParkWhenSpawnerExists() {
        while (!Spawner::Instance()) co_await Engine::NextFrame{};
        Spawner::Instance()->ReturnToPool(this);
    }

private:
    Engine::Routine FirstInitRoutine();
    Engine::Connection masterSwitched;
};

}  // namespace Quornix::AI
