/*
 * Carries a pooled creature through its states and keeps the clients in step. The master sets the
 * state locally and sends it to the others, then runs flight, stats, attack and brain on its own
 * side. A flight ends in StartLife, and a death ends in a message that makes every client park its
 * copy. When the master changes, the new one picks up from the state and flight target it was last
 * sent.
 */
#include "ai/mobs/MobRelation.h"

#include "ai/mobs/MobCommon.h"
#include "ai/mobs/MobFly.h"
#include "ai/mobs/MobSimpleBehaviourModel.h"
#include "battle/net/NetworkMessageInterceptor.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/net/Network.h"
#include "platform/net/NetworkView.h"

namespace Quornix::AI {

void MobRelation::Awake() {
    if (!networkView) networkView.Reset(GetComponent<Net::NetworkView>());
    if (!mobBehaviour) mobBehaviour.Reset(GetComponent<MobSimpleBehaviourModel>());
    if (!mobCommon) mobCommon.Reset(GetComponent<MobCommon>());
    if (!mobFly) mobFly.Reset(GetComponent<MobFly>());
    if (Net::NetworkView* view = networkView.Get()) {
        view->On(this, SyncFlyTargetCall, [this](Engine::Vector3 target) { flyTarget = target; });
        view->On(this, ChangeStateCall,
                 [this](std::int32_t state) { currentState = static_cast<MobState>(state); });
        view->On(this, ReturnToPoolCall, [this] { ReturnToPool(); });
        view->On(this, FirstInitCall, [this] { FirstInit(); });
    }
    if (Battle::NetworkMessageInterceptor* interceptor = Battle::NetworkMessageInterceptor::Instance())
        masterSwitched = interceptor->MasterClientSwitchedEvent.Connect(
            [this](const Net::PlayerPtr& newMaster) { OnMasterClientSwitched(newMaster); });
}

// The connected handler captures this, so it must not outlive the component.
void MobRelation::OnDestroy() {
    masterSwitched.Disconnect();
}

bool MobRelation::IsMaster() const {
    return Net::Network::Client().IsMasterClient();
}

void MobRelation::RPC_ChangeState(MobState state) {
    currentState = state;
    if (Net::NetworkView* view = networkView.Get())
        view->Send(ChangeStateCall, Net::RpcTarget::Others, static_cast<std::int32_t>(state));
}

void MobRelation::StartFly(const Engine::Vector3& target) {
    // Kept and sent besides being flown to, because a new master continues the flight from its own
    // copy of the target.
    flyTarget = target;
    if (Net::NetworkView* view = networkView.Get())
        view->Send(SyncFlyTargetCall, Net::RpcTarget::Others, target);
    RPC_ChangeState(MobState::Fly);
    InitMobStats();
    ContinueFly();
}

void MobRelation::ContinueFly() {
    MobFly* fly = mobFly.Get();
    // A creature with no flight component starts living where it stands.
    if (!fly) {
        StartLife();
        return;
    }
    // The landing callback holds a Ref, not this, because the creature may be gone by the time the
    // flight ends.
    Engine::Ref<MobRelation> self(this);
    // A creature killed in flight lands dead: no life starts for it.
    fly->StartFlyToTarget(flyTarget, [self] {
        MobRelation* relation = self.Get();
        const MobCommon* body = relation ? relation->mobCommon.Get() : nullptr;
        if (relation && !(body && body->IsDead())) relation->StartLife();
    });
}

void MobRelation::StartLife() {
    RPC_ChangeState(MobState::Life);
    if (MobCommon* body = mobCommon.Get()) body->StartMoveAndAttack();
    if (MobSimpleBehaviourModel* brain = mobBehaviour.Get()) brain->StartBehaviour();
}

void MobRelation::Death() {
    if (MobFly* fly = mobFly.Get(); fly && fly->IsFly()) fly->EndFly();
    // The state goes out before the return message: the spawner's delayed parking leaves alone a
    // creature whose state is not inPull.
    RPC_ChangeState(MobState::inPull);
    if (MobSimpleBehaviourModel* brain = mobBehaviour.Get()) brain->StopBehaviour();
    if (Net::NetworkView* view = networkView.Get()) view->Send(ReturnToPoolCall, Net::RpcTarget::All);
}

void MobRelation::InitFrom(const MobSpawner* spawner) {
    InitFrom(spawner ? spawner->MobItem.get() : nullptr);
}

// Needs both a record and the MobCommon found in Awake. The callback given to Init is what leads
// from the end of the creature's health to Death.
void MobRelation::InitFrom(const VantrelLab::Nivorn::Mobs::MobItemModel* record) {
    MobCommon* body = mobCommon.Get();
    if (!record || !body) {
        Engine::Log::Error("[Mob] " + gameObject()->Name() + " has no record from its spawner");
        return;
    }
    Engine::Ref<MobRelation> self(this);
    body->Init(*record, [self] {
        if (MobRelation* relation = self.Get()) relation->Death();
    });
}

void MobRelation::ReturnTo(MobSpawner* spawner) {
    if (!spawner) return;
    // The message reaches every client, but the death is counted on the master alone; the others
    // get the count by the spawner's stream.
    if (IsMaster()) spawner->OneMobDead();
    spawner->ReturnToPool(this);
}

void MobRelation::RPC_FirstInit() {
    if (Net::NetworkView* view = networkView.Get()) view->Send(FirstInitCall, Net::RpcTarget::Others);
}

// Runs on the clients that received the message: after FirstInitDelay it goes through
// FirstReturnToPool to the family's own parking routine.
void MobRelation::FirstInit() {
    StartCoroutine(FirstInitRoutine());
}

Engine::Routine MobRelation::FirstInitRoutine() {
    co_await Engine::WaitForSeconds{FirstInitDelay};
    FirstReturnToPool();
}

void MobRelation::FirstReturnToPool() {
    StartCoroutine(FirstReturnToPoolCoroutine());
}

// Every client hears of the switch, and the actor numbers pick out the one that became master. A
// living creature gets ReInit and then ResumeLife; a flying one gets its stats and flies on to the
// stored target. A parked one has nothing to resume.
void MobRelation::OnMasterClientSwitched(const Net::PlayerPtr& newMaster) {
    const Net::PlayerPtr local = Net::Network::Client().LocalPlayer();
    if (!local || !newMaster || newMaster->actorNumber != local->actorNumber) return;
    switch (currentState) {
        case MobState::Life:
            ReInit();
            ResumeLife();
            break;
        case MobState::Fly:
            InitMobStats();
            ContinueFly();
            break;
        case MobState::inPull:
            break;
    }
}

}  // namespace Quornix::AI
