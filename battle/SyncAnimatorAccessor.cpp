/*
 * Carries the dance and stun flags to the character animator on every client. A setter only sends;
 * the animator changes when the call arrives in its handler, on the sender as well, where the
 * argument is checked and Animator() supplies the controller.
 */
#include "battle/SyncAnimatorAccessor.h"

#include "heroes/CharacterAnimatorController.h"
#include "heroes/SkinController.h"
#include "platform/engine/Log.h"
#include "platform/net/NetworkView.h"

namespace Quornix::Battle {

void SyncAnimatorAccessor::Awake() {
    _networkView.Reset(GetComponent<Net::NetworkView>());
    _skinController.Reset(GetComponent<Heroes::SkinController>());
    Animator();
    auto* view = _networkView.Get();
    // Without a view no handler is registered and Send does nothing, so neither flag reaches the
    // animator, not even locally.
    if (!view) return;
    view->RegisterRpc(this, DANCE_RPC, [this](const Net::ValueArray& args, const Net::MessageInfo&) {
        if (auto value = Flag(args, DANCE_RPC)) SyncSetDanceRPC(*value);
    });
    view->RegisterRpc(this, STUN_RPC, [this](const Net::ValueArray& args, const Net::MessageInfo&) {
        if (auto value = Flag(args, STUN_RPC)) SyncSetStunRPC(*value);
    });
}

std::optional<bool> SyncAnimatorAccessor::Flag(const Net::ValueArray& args, const char* method) {
    auto value = Net::NetworkView::Arg<bool>(args, 0);
    if (!value) Engine::Log::Error(std::string("[Battle] ") + method + ": неверный аргумент");
    return value;
}

Heroes::CharacterAnimatorController* SyncAnimatorAccessor::Animator() {
    auto* skin = _skinController.Get();
    auto* shown =
        skin ? dynamic_cast<Heroes::CharacterAnimatorController*>(skin->AnimationController()) : nullptr;
    // Looked up at each call, so a controller changed by the skin is picked up. When the skin
    // offers none of this type, the last one found is used, or null if there was none.
    if (shown) _characterAnimator.Reset(shown);
    return _characterAnimator.Get();
}

void SyncAnimatorAccessor::Send(const char* method, bool value) {
    if (auto* view = _networkView.Get()) view->RPC(method, Net::RpcTarget::All, {Net::Value(value)});
}

void SyncAnimatorAccessor::SyncSetDance(bool value) {
    Send(DANCE_RPC, value);
}

void SyncAnimatorAccessor::SyncSetStun(bool value) {
    Send(STUN_RPC, value);
}

void SyncAnimatorAccessor::SyncSetDanceRPC(bool value) {
    if (auto* animator = Animator()) animator->SetDance(value);
}

void SyncAnimatorAccessor::SyncSetStunRPC(bool value) {
    if (auto* animator = Animator()) animator->SetStun(value);
}

}  // namespace Quornix::Battle
