/*
 * Carries changes of a creature's animator flags to the clients over the network view. An RPC_
 * method hands its declaration to Send, which drops master-only calls on other clients and sends
 * the rest to all; the handlers bound in Awake then run the plain method of the same name, which
 * writes the flags through Set. The plain methods touch only the local animator, so calling one
 * directly changes this client alone. Without a view no call goes out or comes in.
 */
#include "ai/mobs/MobAnimatorSync.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/rendering/Animator.h"
#include "platform/net/Network.h"
#include "platform/net/NetworkView.h"

namespace Quornix::AI {

void MobAnimatorSync::Awake() {
    // A reference that is already set is kept; the lookups only fill empty ones.
    if (!networkView) networkView.Reset(GetComponent<Net::NetworkView>());
    if (!animator) animator.Reset(GetComponentInChildren<Engine::Animator>());
    Net::NetworkView* view = networkView.Get();
    if (!view) return;
    // The lambda calls a virtual method, so a subclass's override is what runs when the call
    // arrives.
    view->On(this, SetDefaultStateCall, [this] { SetDefaultState(); });
    view->On(this, StartMeleeAttackCall, [this] { StartMeleeAttack(); });
    view->On(this, EndMeleeAttackCall, [this] { EndMeleeAttack(); });
    view->On(this, StartRangeAttackCall, [this] { StartRangeAttack(); });
    view->On(this, EndRangeAttackCall, [this] { EndRangeAttack(); });
    // "Death" is also the health's call, with its killer: each takes the form it knows.
    view->RegisterRpc(this, DeathCall.name,
                      [this](const Net::ValueArray& arguments, const Net::MessageInfo& info) {
                          if (!arguments.empty()) return;
                          const Net::NetworkView* own = networkView.Get();
                          // This handler takes the raw argument list, so it checks the sender
                          // itself: the call passes only if the view allows DeathCall's declared
                          // sender, the master, for the actor that sent it.
                          if (!own || !own->Allows(DeathCall.sender, info.senderActor)) {
                              Engine::Log::Warning("[Mob] ignored the death animation from actor " +
                                                   std::to_string(info.senderActor));
                              return;
                          }
                          Death();
                      });
    view->On(this, StartMoveCall, [this] { StartMove(); });
    view->On(this, EndMoveCall, [this] { EndMove(); });
    view->On(this, EndFlyCall, [this] { EndFly(); });
    view->On(this, StopAttackCall, [this] { StopAttack(); });
    view->On(this, StartGetDamageCall, [this] { StartGetDamage(); });
    view->On(this, StopGetDamageCall, [this] { StopGetDamage(); });
    view->On(this, StartFearCall, [this] { StartFear(); });
    view->On(this, EndFearCall, [this] { EndFear(); });
}

// The master's calls are sent by the master alone; a client that runs a shared routine (the duck's puke)
// leaves them to it.
template <class D>
void MobAnimatorSync::Send(const D& decl) {
    // Calls declared for Anyone, such as StopAttackCall, pass this test on a client that is not
    // the master.
    if (decl.sender == Net::RpcSender::Master && !Net::Network::Client().IsMasterClient()) return;
    if (Net::NetworkView* view = networkView.Get()) view->Send(decl, Net::RpcTarget::All);
}

void MobAnimatorSync::Set(const char* name, bool value) {
    // Without an animator the write is dropped, so the handlers can run on a creature that has
    // none.
    if (Engine::Animator* a = animator.Get()) a->SetBool(name, value);
}

bool MobAnimatorSync::Flag(const char* name) const {
    const Engine::Animator* a = animator.Get();
    return a && a->GetBool(name);
}

void MobAnimatorSync::RPC_SetDefaultState() {
    Send(SetDefaultStateCall);
}
void MobAnimatorSync::SetDefaultState() {
    // isFly and isGetDamage are not in the list and keep their values through a reset; EndFly and
    // StopGetDamage clear them.
    for (const char* flag : {"isDeath", "isMove", "isAttackMelee", "isAttackRange", "isFear"})
        Set(flag, false);
}
void MobAnimatorSync::RPC_StartMeleeAttack() {
    Send(StartMeleeAttackCall);
}
void MobAnimatorSync::StartMeleeAttack() {
    Set("isAttackMelee", true);
}
void MobAnimatorSync::RPC_EndMeleeAttack() {
    Send(EndMeleeAttackCall);
}
void MobAnimatorSync::EndMeleeAttack() {
    Set("isAttackMelee", false);
}
void MobAnimatorSync::RPC_StartRangeAttack() {
    Send(StartRangeAttackCall);
}
void MobAnimatorSync::StartRangeAttack() {
    Set("isAttackRange", true);
}
void MobAnimatorSync::RPC_EndRangeAttack() {
    Send(EndRangeAttackCall);
}
void MobAnimatorSync::EndRangeAttack() {
    Set("isAttackRange", false);
}
void MobAnimatorSync::RPC_Death() {
    Send(DeathCall);
}
// Clears isMove along with raising isDeath, so a creature killed while walking does not hold both
// flags. The attack and fear flags stay as they are.
void MobAnimatorSync::Death() {
    Set("isDeath", true);
    Set("isMove", false);
}
void MobAnimatorSync::RPC_StartMove() {
    Send(StartMoveCall);
}
void MobAnimatorSync::StartMove() {
    Set("isMove", true);
}
void MobAnimatorSync::RPC_EndMove() {
    Send(EndMoveCall);
}
void MobAnimatorSync::EndMove() {
    Set("isMove", false);
}
void MobAnimatorSync::RPC_EndFly() {
    Send(EndFlyCall);
}
void MobAnimatorSync::EndFly() {
    Set("isFly", false);
}
void MobAnimatorSync::RPC_StopAttack() {
    Send(StopAttackCall);
}
// Clears both attack flags on this client through the two end methods and sends nothing more.
void MobAnimatorSync::StopAttack() {
    EndMeleeAttack();
    EndRangeAttack();
}
void MobAnimatorSync::RPC_StartGetDamage() {
    Send(StartGetDamageCall);
}
void MobAnimatorSync::RPC_StopGetDamage() {
    Send(StopGetDamageCall);
}
// The stun in MobCommon calls this directly and not through the RPC, so the flag then changes only
// on the client that runs the stun.
void MobAnimatorSync::StartGetDamage() {
    Set("isGetDamage", true);
}
void MobAnimatorSync::StopGetDamage() {
    Set("isGetDamage", false);
}
void MobAnimatorSync::RPC_StartFear() {
    Send(StartFearCall);
}
void MobAnimatorSync::RPC_EndFear() {
    Send(EndFearCall);
}
void MobAnimatorSync::StartFear() {
    Set("isFear", true);
}
void MobAnimatorSync::EndFear() {
    Set("isFear", false);
}

}  // namespace Quornix::AI
