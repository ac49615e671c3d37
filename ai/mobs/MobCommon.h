#pragma once
#include <functional>
#include <memory>
#include <string>

#include "ai/mobs/AbstractMob.h"
#include "backend/records/MobRecords.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Routine.h"
#include "platform/net/RpcDecl.h"

namespace Quornix::Engine {
class Collider;
}
namespace Quornix::Net {
class TransformStreamView;
}

namespace Quornix::AI {

class AbstractAttackLogic;
class MobMove;

// The creature's body: set up from its mob record on the master for each life, ticks its attack logic,
// reacts to hits (stun where the hit was dealt, push-back on the master), runs the death sequence, and
// shows a replacement skin on request. The boss body derives from it.
class MobCommon : public AbstractMob {
public:
    static constexpr float PUSH_FORCE = 30;
    static constexpr float PUSH_TIME = 0.5f;
    static constexpr float DeathSinkDelay = 0.5f;
    static constexpr float StreamResumeExtra = 0.1f;
    // The strongest push the game itself sends a creature (direction length times force) and its longest
    // time: the Dator's blast throws along the hero's facing plus up (at most 2 long) with force 80 for 1 s;
    // the Vader's throw is 100 for 1 s, the Kin's scream 70.
    static constexpr float MaxPushStrength = 160;
    static constexpr float MaxPushTime = 1;
    static bool IsPushDirection(const Engine::Vector3& v) { return glm::length(v) <= MaxPushStrength; }
    static bool IsWithinPushBound(const Engine::Vector3& direction, float force) {
        return glm::length(direction) * force <= MaxPushStrength;
    }
    static constexpr Net::RpcDecl SyncInitCall{"SyncInit", Net::RpcSender::Master};
    static constexpr Net::RpcDecl<bool> SetColliderCall{"SetCollider", Net::RpcSender::Master,
                                                        Net::RpcArg<bool>{}};
    // A push asked of the master by another client: no stronger or longer than the game's own pushes.
    static constexpr Net::RpcDecl<Engine::Vector3, float, float> PushBackMasterCall{
        "PushBackMaster", Net::RpcSender::Anyone,
        Net::RpcArg<Engine::Vector3>{}.Finite().Known(&IsPushDirection, "not a push direction"),
        Net::RpcArg<float>{}.Finite().Range(0, MaxPushStrength),
        Net::RpcArg<float>{}.Finite().Range(0, MaxPushTime)};

    Engine::Ref<Net::TransformStreamView> transformStreamView;
    Engine::Ref<MobMove> _mobMove;
    Engine::Ref<AbstractAttackLogic> _attackLogic;
    Engine::Ref<Engine::Collider> _collider;
    bool isCanAttack = false;
    float _stunDuration = 0.35f;
    bool canFly = false;
    bool isFly = false;
    Engine::Ref<Engine::GameObject> defaultSkin;
    Engine::Ref<Engine::GameObject> replaceSkin;
    bool isInit = false;

    void Damage(float damageWeapon, int weaponID, const Engine::Vector3& applyPosition,
                const Heroes::HeroGlobalData& sourceDamage) override;
    void PushBack(const Engine::Vector3& direction, float force, float time) override;
    // Master: the life's set-up from the record; `deathDelegate` runs on the master at the death.
    virtual void Init(const VantrelLab::Nivorn::Mobs::MobItemModel& mobItemModel,
                      std::function<void()> deathDelegate);
    virtual void Death();
    virtual void RPC_PushBackMaster(const Engine::Vector3& direction, float force, float time);
    virtual void PushBackMaster(const Engine::Vector3& direction, float force, float time);
    virtual void PushBackClient(const Engine::Vector3& direction, float force, float time);

    bool IsDead() const { return _mobHealthLogic && _mobHealthLogic->isDead; }
    float GetCurrentHp() const override { return _mobHealthLogic ? _mobHealthLogic->healthCurrent : 0; }
    int GetNetworkViewId() const;
    void SetCanRun(bool value) override;
    void StartMoveAndAttack();
    void StartStun(float duration);
    void SetFear(bool isFear);
    void SetReplaceSkin(const std::string& containerName);
    void SetDefaultSkin();
    bool IsReplaceSkin() const { return isReplaceSkin; }
    bool IsStun() const { return _isStun; }
    bool IsPushed() const { return _isPushed; }
    void SyncInit();
    void SetCollider(bool value);

protected:
    void Awake() override;
    void Update() override;
    bool WantsFrameCalls() const override { return true; }
    virtual Engine::Routine DeathCoroutine();
    virtual Engine::Routine StartDeathMoveDown();
    virtual Engine::Routine StunCoroutine(float duration);
    bool IsMaster() const;

private:
    Engine::Routine PushRoutine(Engine::Vector3 direction, float force, float time);
    Engine::Routine PushClientRoutine(Engine::Vector3 direction, float force, float time);

    Engine::RoutineHandle _stunCoroutine;
    bool isReplaceSkin = false;
    bool _isStun = false;
    bool _isPushed = false;
};

}  // namespace Quornix::AI
