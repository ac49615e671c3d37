/*
 * Dance and stun changes travel as remote calls to all clients, the sender included, so the
 * sender's own animator also changes only through the RPC handlers. Awake has to find the view and
 * register both handlers first; without a view, nothing is sent or shown.
 */
#include "battle/net/SyncAnimatorAccessor.h"

#include "heroes/CharacterAnimatorController.h"
#include "heroes/SkinController.h"
#include "platform/net/NetworkView.h"

namespace Quornix::Battle {

void SyncAnimatorAccessor::Awake() {
    _networkView.Reset(GetComponent<Net::NetworkView>());
    _skinController.Reset(GetComponent<Heroes::SkinController>());
    Animator();
    auto* view = _networkView.Get();
    if (!view) return;
    view->On(this, DanceCall, [this](bool value) { SyncSetDanceRPC(value); });
    view->On(this, StunCall, [this](bool value) { SyncSetStunRPC(value); });
}

// The skin is asked on each call because its controller can change. When it gives none, or one of
// another type, the last one found is used.
Heroes::CharacterAnimatorController* SyncAnimatorAccessor::Animator() {
    auto* skin = _skinController.Get();
    auto* shown =
        skin ? dynamic_cast<Heroes::CharacterAnimatorController*>(skin->AnimationController()) : nullptr;
    if (shown) _characterAnimator.Reset(shown);
    return _characterAnimator.Get();
}

void SyncAnimatorAccessor::SyncSetDance(bool value) {
    if (auto* view = _networkView.Get()) view->Send(DanceCall, Net::RpcTarget::All, value);
}

void SyncAnimatorAccessor::SyncSetStun(bool value) {
    if (auto* view = _networkView.Get()) view->Send(StunCall, Net::RpcTarget::All, value);
}

void SyncAnimatorAccessor::SyncSetDanceRPC(bool value) {
    // With no animator yet, the value is dropped and not applied later.
    if (auto* animator = Animator()) animator->SetDance(value);
}

void SyncAnimatorAccessor::SyncSetStunRPC(bool value) {
    if (auto* animator = Animator()) animator->SetStun(value);
}

}  // namespace Quornix::Battle
