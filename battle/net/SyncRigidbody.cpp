/*
 * Carries a push from whichever client asks for it to the physics body on the hero's owner.
 * AddForce packs the force and mode into one reused bucket and broadcasts it; the handler bound in
 * Awake receives it, and the owner alone applies it. The ground check distance is set to zero with
 * the push and restored 0.75 seconds later by a delayed call.
 */
#include "battle/net/SyncRigidbody.h"

#include "heroes/PlayerLogicRoot.h"
#include "platform/net/NetworkView.h"

namespace Quornix::Battle {

void SyncRigidbody::Awake() {
    _networkView.Reset(GetComponent<Net::NetworkView>());
    _rigidbody.Reset(GetComponent<Engine::Rigidbody>());
    _plr.Reset(GetComponent<Heroes::PlayerLogicRoot>());
    if (auto* view = _networkView.Get())
        view->On(this, AddForceCall,
                 [this](const Engine::Vector3& force, std::int32_t mode) { AddForceRPC(force, mode); });
}

void SyncRigidbody::AddForce(const Engine::Vector3& force, Engine::ForceMode mode) {
    auto* view = _networkView.Get();
    if (!view) return;
    _rpcBucket.Arg1(force);
    _rpcBucket.Arg2(static_cast<std::int32_t>(mode));
    view->SendArray(AddForceCall, Net::RpcTarget::All, _rpcBucket);
}

void SyncRigidbody::AddForceRPC(const Engine::Vector3& force, std::int32_t mode) {
    auto* view = _networkView.Get();
    // Only the owner's physics moves the hero; a push applied anywhere else would fight its sync.
    if (!view || !view->IsMine()) return;
    if (auto* root = _plr.Get()) root->SetGroundCheckDistance(kGroundCheckOff);
    // The mode crossed the network as a plain 32-bit integer and turns back into the enum here.
    if (auto* body = _rigidbody.Get()) body->AddForce(force, static_cast<Engine::ForceMode>(mode));
    ++appliedPushes;
    Invoke([this] { ReturndGround(); }, kGroundReturnDelay);
}

void SyncRigidbody::ReturndGround() {
    if (auto* root = _plr.Get()) root->SetGroundCheckDistance(kGroundCheckOn);
}

}  // namespace Quornix::Battle
