#pragma once
#include <memory>
#include <string>

#include "ai/mobs/MobAttackLogic.h"
#include "ai/mobs/MobHealthLogic.h"
#include "ai/mobs/MobRelation.h"
#include "ai/mobs/MobSpawner.h"
#include "ai/mobs/StrikeScratch.h"
#include "platform/net/RpcDecl.h"

namespace Quornix::AI {

class EndAttackAnimationEvent;
class MobAnimatorSync;
class MobAudio;

// Griffins fly in by waves like the crows; each dead griffin lets four worms crawl out where it burst.
// The round is over only when no griffin remains or lives and no worm lives.
class GriffinWormSpawner : public MobFlySpawner {
public:
    // The worms alive, after the fly spawner's counts, from the master.
    static constexpr Net::StreamDecl WormStream{"worm spawner", Net::RpcSender::ViewOwnerOrMaster,
                                                Net::RpcArg<std::int32_t>{}};
    static constexpr float WaveWait = 0.2f;
    static constexpr float GroundRayLift = 5;
    static constexpr float GroundRayLength = 100;
    static constexpr float WormLift = 0.5f;
    static GriffinWormSpawner* Instance();

    int _aliveWorm = 0;
    int _wormPerSpawn = 4;
    std::string _wormName = "Червь";
    float wormDelayBeforePoolReturn = DELAY_BEFORE_POOL_RETURN;
    std::shared_ptr<VantrelLab::Nivorn::Mobs::MobItemModel> WormItem;
    Engine::Ref<Battle::NetworkObjectPool> wormPool;

    bool Init(int number, const std::string& name) override;
    Engine::Routine StartSpawnCoroutine() override;
    void OneMobDead() override;
    bool IsActive() const override { return MobFlySpawner::IsActive() || _aliveWorm > 0; }
    virtual Engine::Routine ReturnWormToPoolCoroutine(Engine::Ref<MobRelation> mobRelation);

    // Master: the worms of a burst at `position`, strung out from the ground under it.
    void SpawnWorm(const Engine::Vector3& position);
    void SpawnWormAfterDeath(const Engine::Vector3& position) { SpawnWorm(position); }
    // The ground under `position`; (0, 1, 0) when there is none within reach.
    static Engine::Vector3 SpawnWormOnTheGround(const Engine::Vector3& position);
    void WormDead();
    void ReturnWormToPool(MobRelation* mobRelation);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Routine GriffinWave();
    void EndCheck();
};

class GriffinSpawnerRelation : public MobRelation {
public:
    void InitMobStats() override;
    // Parks the griffin; its death was counted when its explosion ended.
    void ReturnToPool() override;
    Engine::Routine FirstReturnToPoolCoroutine() override;
    void ReInit() override { InitMobStats(); }
};

class WormSpawnerRelation : public MobRelation {
public:
    // A worm is set up from its record before its life starts.
    void StartLife() override;
    void InitMobStats() override;
    void ReturnToPool() override;
    Engine::Routine FirstReturnToPoolCoroutine() override;
    void ReInit() override { InitMobStats(); }
};

// The griffin's mind: as soon as an enemy is within reach it blows up, once.
class GriffinAttackLogic : public AbstractAttackLogic {
public:
    enum class AttackState { Idle = 0, StartAttack = 1, Attack = 2 };

    Engine::Ref<MobAnimatorSync> _mobAnimatorSync;
    float damage = 0;
    float distance = 0;
    float fireRate = 0;

    void CheckState() override;
    void Init(const VantrelLab::Nivorn::Mobs::MobItemModel& record) override;
    // A hit does not stop an explosion.
    void StopAttack() override {}
    // Master: the blast, stronger with distance: nothing at the griffin, the full damage at the edge of
    // its reach, nothing beyond.
    // Returns how many it struck.
    int ApplyDamage();
    // The blast's share at `d` units from the griffin.
    float DamageAt(float d) const;
    AttackState State() const { return _currentState; }

protected:
    void Awake() override;

private:
    void Aiming();
    void StartExplose();
    AttackState _currentState = AttackState::Idle;
    StrikeScratch scratch;
};

// The griffin's health: killed or blowing up by its own attack, it plays its explosion; at the end of
// the explosion its worms come out, its death is counted, and only a griffin that was not killed deals
// the blast.
class GriffinHealthLogic : public MobHealthLogic {
public:
    static constexpr Net::RpcDecl StartAttackCall{"StartAttack", Net::RpcSender::Master};
    static constexpr std::string_view ExplosionEffect = "Griffin_Explosion/Griffin_Explosion_vfx";
    // The animator state of the explosion, whose clip ends with the end-attack event.
    static constexpr std::string_view ExplosionState = "Explosion";

    Engine::Ref<EndAttackAnimationEvent> _endAttackAnimation;
    Engine::Ref<MobAudio> mobAudio;
    Engine::Ref<MobAnimatorSync> _mobAnimatorSync;

    void ClientInit() override;
    void Death(const Heroes::HeroGlobalData& sourceDamage) override;
    void RPC_StartAttack();
    void StartAttack();
    void EndAttack();
    bool IsStartAttack() const { return _isStartAttack; }

protected:
    void Awake() override;

private:
    bool _isStartAttack = false;
};

}  // namespace Quornix::AI
