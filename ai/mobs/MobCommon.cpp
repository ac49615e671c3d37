/*
 * Runs a creature's body through one life, joining movement, attacks, health, sound, animation and
 * network state. Init starts the life and sends SyncInit to all clients; Update then ticks the
 * attack logic on the master. Damage interrupts the attack, stuns, pushes on a melee hit and
 * passes the hit to the health, whose death callbacks lead to Death. The stun, push and death
 * coroutines overlap and share _isStun, _isPushed and isCanAttack, so the order in which these
 * flags change matters.
 */
#include "ai/mobs/MobCommon.h"

#include <glm/glm.hpp>

#include "ai/mobs/MobAnimatorSync.h"
#include "ai/mobs/MobAttackLogic.h"
#include "ai/mobs/MobAudio.h"
#include "ai/mobs/MobMove.h"
#include "foundation/pools/LocalObjectPool.h"
#include "heroes/WeaponsStaticLib.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/physics/Collider.h"
#include "platform/net/Network.h"
#include "platform/net/NetworkView.h"
#include "platform/net/TransformStreamView.h"

namespace Quornix::AI {

void MobCommon::Awake() {
    AbstractMob::Awake();
    if (!transformStreamView) transformStreamView.Reset(GetComponent<Net::TransformStreamView>());
    if (!_mobMove) _mobMove.Reset(GetComponent<MobMove>());
    if (!_attackLogic) _attackLogic.Reset(GetComponent<AbstractAttackLogic>());
    if (!_collider) _collider.Reset(GetComponent<Engine::Collider>());
    Net::NetworkView* view = _networkView.Get();
    if (auto* identity = _heroGlobalDataComponent.Get()) {
        // Without a view the id and owner fall back to 0. The identity is filled before the return
        // below, so it is set in that case too.
        const std::int32_t id = view ? view->ViewId() : 0;
        identity->SetData(static_cast<std::int16_t>(id), Heroes::Team::Mob, id,
                          view ? view->OwnerActorNumber() : 0);
    }
    if (!view) return;
    view->On(this, SyncInitCall, [this] { SyncInit(); });
    view->On(this, SetColliderCall, [this](bool value) { SetCollider(value); });
    // A push past the bound is dropped whole, not cut down to it, and before a push coroutine has
    // started.
    view->On(this, PushBackMasterCall,
             [this](Engine::Vector3 direction, float force, float time, const Net::MessageInfo& info) {
                 // A peer can send this every frame: its refusals go through the peer log's throttle.
                 if (!IsWithinPushBound(direction, force)) {
                     Net::Network::Client().LogPeerRefusal(
                         PushBackMasterCall.name, info.senderActor,
                         "[Mob] \"PushBackMaster\" from actor " + std::to_string(info.senderActor) +
                             " refused: stronger than any push of the game");
                     return;
                 }
                 PushBackMaster(direction, force, time);
             });
}

bool MobCommon::IsMaster() const {
    return Net::Network::Client().IsMasterClient();
}

int MobCommon::GetNetworkViewId() const {
    const Net::NetworkView* view = _networkView.Get();
    return view ? view->ViewId() : 0;
}

void MobCommon::Init(const VantrelLab::Nivorn::Mobs::MobItemModel& mobItemModel,
                     std::function<void()> deathDelegate) {
    Net::NetworkView* view = _networkView.Get();
    // SyncInit clears the death callbacks, so it has to run here before the ones below are added;
    // if it ran later on this client, it would remove them.
    if (view) view->Send(SyncInitCall, Net::RpcTarget::All);
    if (MobMove* move = _mobMove.Get()) move->Init(mobItemModel.Speed);
    if (view) view->Send(SetColliderCall, Net::RpcTarget::All, true);
    // Comes before the next steps because dropping a replaced skin can call StartMoveAndAttack,
    // which clears isFly and sends StartMove. The flight flag and the default animation state set
    // below then win.
    SetDefaultSkin();
    if (canFly) isFly = true;
    _isStun = false;
    _isPushed = false;
    if (MobAnimatorSync* anim = _mobAnimatorSync.Get()) anim->RPC_SetDefaultState();
    MobHealthLogic* health = _mobHealthLogic.Get();
    if (health) health->Init(mobItemModel.Hp);
    if (AbstractAttackLogic* attack = _attackLogic.Get()) attack->Init(mobItemModel);
    if (!health) return;
    Engine::Ref<MobAnimatorSync> anim(_mobAnimatorSync.Get());
    // SyncInit registers the local Death on each client it reaches; this callback is added only
    // where Init runs and sends the death animation to all.
    health->AddDeathCallback([anim] {
        if (MobAnimatorSync* a = anim.Get()) a->RPC_Death();
    });
    if (deathDelegate) health->AddDeathCallback(std::move(deathDelegate));
}

// Every client, at the start of a life. The death callbacks of a former life (or of the former master's
// set-up of this one) go first, so a take-over does not run a death twice.
void MobCommon::SyncInit() {
    gameObject()->SetTag("Mob");
    isInit = true;
    if (MobMove* move = _mobMove.Get()) move->SetKinematic(true);
    // A push on a client switches the stream off for a while; a new life must start with it on.
    if (Net::TransformStreamView* stream = transformStreamView.Get()) stream->SetEnabled(true);
    MobHealthLogic* health = _mobHealthLogic.Get();
    if (!health) return;
    health->ClearDeathCallbacks();
    Engine::Ref<MobCommon> self(this);
    health->AddDeathCallback([self] {
        if (MobCommon* body = self.Get()) body->Death();
    });
}

void MobCommon::SetCollider(bool value) {
    if (Engine::Collider* c = _collider.Get()) c->SetEnabled(value);
}

void MobCommon::Update() {
    // A push holds attacks back through isCanAttack, a stun through _isStun. While either lasts
    // the attack logic is not ticked and keeps its state.
    if (_isStun || !isCanAttack || !IsMaster() || IsDead()) return;
    if (AbstractAttackLogic* attack = _attackLogic.Get()) attack->CheckState();
}

void MobCommon::Damage(float damageWeapon, int weaponID, const Engine::Vector3& applyPosition,
                       const Heroes::HeroGlobalData& sourceDamage) {
    MobHealthLogic* health = _mobHealthLogic.Get();
    if (!health || health->isDead) return;
    if (AbstractAttackLogic* attack = _attackLogic.Get()) attack->StopAttack();
    if (MobAnimatorSync* anim = _mobAnimatorSync.Get()) anim->RPC_StopAttack();
    StartStun(_stunDuration);
    if (Heroes::WeaponsStaticLib::IsWeaponMelee(weaponID)) {
        const Engine::Vector3 away = transform()->Position() - applyPosition;
        const float length = glm::length(away);
        // The direction is the unit vector from the hit point to the creature: a creature at (3,
        // 0, 4) hit from the origin has length 5 and gets (0.6, 0, 0.8). When the two points
        // coincide, the zero vector avoids a division by zero.
        PushBack(length > 1e-6f ? away / length : Engine::Vector3(0), PUSH_FORCE, PUSH_TIME);
    }
    // The damage goes last, so that a killing hit finds the stun and push already started and the
    // death steps can wait for them.
    health->RPC_Damage(damageWeapon, weaponID, applyPosition, sourceDamage);
}

void MobCommon::StartStun(float duration) {
    // A new hit restarts the stun and does not add to it: with a duration of 1 second, hits at 0
    // and 0.6 end it at 1.6. Stopping the old coroutine keeps its closing steps from ending the
    // new stun early.
    if (_stunCoroutine) StopCoroutine(_stunCoroutine);
    _stunCoroutine = StartCoroutine(StunCoroutine(duration));
}

Engine::Routine MobCommon::StunCoroutine(float duration) {
    if (MobAudio* audio = _mobAudio.Get()) audio->GetDamage();
    if (MobAnimatorSync* anim = _mobAnimatorSync.Get()) anim->StartGetDamage();
    _isStun = true;
    SetCanRun(false);
    co_await Engine::WaitForSeconds{duration};
    _isStun = false;
    if (MobAnimatorSync* anim = _mobAnimatorSync.Get()) anim->StopGetDamage();
    // Movement returns only if nothing else holds the creature. If a push is still running,
    // PushRoutine gives it back when it ends.
    SetCanRun(!IsDead() && !isFly && !_isStun && !_isPushed);
}

// Switches the footsteps together with the movement. Calls made straight to MobMove's SetCanRun
// leave the footsteps as they are.
void MobCommon::SetCanRun(bool value) {
    if (MobAudio* audio = _mobAudio.Get()) {
        if (value)
            audio->StartMove();
        else
            audio->EndMove();
    }
    if (MobMove* move = _mobMove.Get()) move->SetCanRun(value);
}

void MobCommon::PushBack(const Engine::Vector3& direction, float force, float time) {
    if (IsMaster()) {
        PushBackMaster(direction, force, time);
        return;
    }
    // The call goes to all, but PushBackMaster acts only on the master, so this client's own copy
    // does nothing and the body is not pushed twice here. PushBackClient shows the push at once,
    // without waiting for the master.
    RPC_PushBackMaster(direction, force, time);
    PushBackClient(direction, force, time);
}

void MobCommon::RPC_PushBackMaster(const Engine::Vector3& direction, float force, float time) {
    if (Net::NetworkView* view = _networkView.Get())
        view->Send(PushBackMasterCall, Net::RpcTarget::All, direction, force, time);
}

void MobCommon::PushBackMaster(const Engine::Vector3& direction, float force, float time) {
    if (IsMaster()) StartCoroutine(PushRoutine(direction, force, time));
}

void MobCommon::PushBackClient(const Engine::Vector3& direction, float force, float time) {
    StartCoroutine(PushClientRoutine(direction, force, time));
}

Engine::Routine MobCommon::PushClientRoutine(Engine::Vector3 direction, float force, float time) {
    if (IsMaster()) co_return;
    // With the stream on, positions from the network would work against the local push.
    if (Net::TransformStreamView* stream = transformStreamView.Get()) stream->SetEnabled(false);
    StartCoroutine(PushRoutine(direction, force, time));
    co_await Engine::WaitForSeconds{time + StreamResumeExtra};
    if (Net::TransformStreamView* stream = transformStreamView.Get()) stream->SetEnabled(true);
}

// Moves the body for the given time and blocks attacks meanwhile; a flying creature is not pushed.
// The direction is taken by value, so the coroutine keeps its own copy across the wait.
Engine::Routine MobCommon::PushRoutine(Engine::Vector3 direction, float force, float time) {
    if (isFly) co_return;
    _isPushed = true;
    if (MobMove* move = _mobMove.Get()) move->PushBack(direction, force);
    isCanAttack = false;
    co_await Engine::WaitForSeconds{time};
    if (MobMove* move = _mobMove.Get()) move->StopPush();
    isCanAttack = true;
    _isPushed = false;
    // If a stun outlasts the push, the creature stays still and StunCoroutine decides on movement
    // at its end.
    if (MobMove* move = _mobMove.Get()) move->SetCanRun(!IsDead() && !_isStun);
}

void MobCommon::Death() {
    StartCoroutine(DeathCoroutine());
}

Engine::Routine MobCommon::DeathCoroutine() {
    while (_isPushed) co_await Engine::NextFrame{};
    // The wait above matters because the end of PushRoutine sets isCanAttack to true; running
    // first, this routine would have its false overwritten.
    isInit = false;
    SetDefaultSkin();
    StartCoroutine(StartDeathMoveDown());
    if (MobAudio* audio = _mobAudio.Get()) audio->Death();
    isCanAttack = false;
    if (MobMove* move = _mobMove.Get()) move->SetCanRun(false);
    gameObject()->SetTag("Untagged");
}

// Waits for both push and stun before making the body kinematic, then sinks it after
// DeathSinkDelay.
Engine::Routine MobCommon::StartDeathMoveDown() {
    while (_isPushed || _isStun) co_await Engine::NextFrame{};
    if (MobMove* move = _mobMove.Get()) move->SetKinematic(true);
    // One sender is enough, since the master's call reaches all clients. The sinking below is not
    // sent: each client that runs this routine does it for itself.
    if (IsMaster())
        if (Net::NetworkView* view = _networkView.Get())
            view->Send(SetColliderCall, Net::RpcTarget::All, false);
    co_await Engine::WaitForSeconds{DeathSinkDelay};
    if (MobMove* move = _mobMove.Get()) move->StartDeathMoveDown();
}

// Puts the creature on the ground and lets it walk and attack. The flags and movement change on
// this client, while the animation call leaves only from the master.
void MobCommon::StartMoveAndAttack() {
    isFly = false;
    isCanAttack = true;
    if (MobMove* move = _mobMove.Get()) move->SetCanRun(true);
    if (MobAnimatorSync* anim = _mobAnimatorSync.Get()) anim->RPC_StartMove();
}

// Fear stops the movement and sets the animation flag; isCanAttack is not touched.
void MobCommon::SetFear(bool isFear) {
    if (MobMove* move = _mobMove.Get()) move->SetCanRun(!isFear);
    if (MobAnimatorSync* anim = _mobAnimatorSync.Get()) {
        if (isFear)
            anim->RPC_StartFear();
        else
            anim->RPC_EndFear();
    }
}

void MobCommon::SetReplaceSkin(const std::string& containerName) {
    // A second replacement is ignored until SetDefaultSkin has given back the first, so a pooled
    // skin is not lost by overwriting replaceSkin.
    if (isReplaceSkin) return;
    Engine::GameObject* skin = Foundation::LocalObjectPool::GetObjectFromPool(containerName);
    // With nothing from the pool the creature keeps its own skin, which is hidden only after this
    // test.
    if (!skin) return;
    isReplaceSkin = true;
    if (Engine::GameObject* own = defaultSkin.Get()) own->SetActive(false);
    skin->transform()->SetParent(transform(), false);
    // A pooled object can still carry the placement of its former use, so its local position,
    // rotation and scale are reset under the new parent.
    skin->transform()->SetLocalPosition({0, 0, 0});
    skin->transform()->SetLocalRotation(Engine::Quaternion(1, 0, 0, 0));
    skin->transform()->SetLocalScale({1, 1, 1});
    replaceSkin.Reset(skin);
}

void MobCommon::SetDefaultSkin() {
    // Does nothing unless a skin was replaced, which lets Init and DeathCoroutine call it without
    // checking.
    if (!isReplaceSkin) return;
    isReplaceSkin = false;
    if (Engine::GameObject* skin = replaceSkin.Get()) {
        // The skin is detached before it goes back to the pool, so it no longer moves with this
        // creature.
        skin->transform()->SetParent(nullptr, true);
        Foundation::LocalObjectPool::PushBackObject(skin);
    }
    replaceSkin.Reset(nullptr);
    if (Engine::GameObject* own = defaultSkin.Get()) own->SetActive(true);
    if (MobAnimatorSync* anim = _mobAnimatorSync.Get()) anim->RPC_EndFly();
    // More than a change of looks: a dead creature has its death animation sent again, and a
    // living one leaves flight and may move and attack.
    if (IsDead()) {
        if (MobAnimatorSync* anim = _mobAnimatorSync.Get()) anim->RPC_Death();
    } else {
        StartMoveAndAttack();
    }
}

}  // namespace Quornix::AI
