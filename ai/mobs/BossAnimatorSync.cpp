/*
 * Carries the boss's charge and pause flags from the master to the other clients. The RPC_ methods
 * send a call, and the handlers registered in Awake set the flags on the receiving side.
 */
#include "ai/mobs/BossAnimatorSync.h"

#include "platform/net/Network.h"
#include "platform/net/NetworkView.h"

namespace Quornix::AI {

void BossAnimatorSync::Awake() {
    MobAnimatorSync::Awake();
    Net::NetworkView* view = networkView.Get();
    // Without a view no handlers are registered, and the flags change only through direct calls.
    if (!view) return;
    view->On(this, StartShoulderAttackCall, [this] { StartShoulderAttack(); });
    view->On(this, StartRelaxCall, [this] { StartRelax(); });
    view->On(this, EndRelaxCall, [this] { EndRelax(); });
}

void BossAnimatorSync::SendFromMaster(const Net::RpcDecl<>& decl) {
    // On a client that is not the master the RPC_ methods do nothing, so they can be called
    // without checking the role first.
    if (!Net::Network::Client().IsMasterClient()) return;
    if (Net::NetworkView* view = networkView.Get()) view->Send(decl, Net::RpcTarget::All);
}

void BossAnimatorSync::SetDefaultState() {
    MobAnimatorSync::SetDefaultState();
    Set("isShoulderAttack", false);
}

void BossAnimatorSync::StartShoulderAttack() {
    Set("isShoulderAttack", true);
}
void BossAnimatorSync::EndShoulderAttack() {
    Set("isShoulderAttack", false);
}
void BossAnimatorSync::StartRelax() {
    Set("isRelax", true);
}
void BossAnimatorSync::EndRelax() {
    Set("isRelax", false);
}

void BossAnimatorSync::RPC_StartShoulderAttack() {
    SendFromMaster(StartShoulderAttackCall);
}
void BossAnimatorSync::RPC_StartRelax() {
    SendFromMaster(StartRelaxCall);
}
void BossAnimatorSync::RPC_EndRelax() {
    SendFromMaster(EndRelaxCall);
}

}  // namespace Quornix::AI
