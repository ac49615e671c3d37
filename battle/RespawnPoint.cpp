/*
 * Keeps a spawn point's stored position, marker state and activation count, and plays its
 * activation through the network or locally.
 */
#include "battle/RespawnPoint.h"

#include "platform/engine/core/Transform.h"
#include "platform/engine/rendering/Animator.h"
#include "platform/net/NetworkView.h"

namespace Quornix::Battle {

void RespawnPoint::Awake() {
    position = transform()->Position();
    if (auto* view = GetComponent<Net::NetworkView>()) view->On(this, ActivateCall, [this] { Activate(); });
}

Engine::Quaternion RespawnPoint::Rotation() const {
    return transform()->Rotation();
}

void RespawnPoint::SwitchPoint(bool on) {
    markerShown = on;
    if (Engine::GameObject* object = marker.Get()) object->SetActive(on);
}

void RespawnPoint::RPC_Activate() {
    auto* view = GetComponent<Net::NetworkView>();
    // Sending to All reaches this client too, so Activate is called directly only without a view
    // or when Send returns false; otherwise it would run twice here.
    if (!view || !view->Send(ActivateCall, Net::RpcTarget::All)) Activate();
}

void RespawnPoint::Activate() {
    ++activations;
    if (auto* animator = GetComponentInChildren<Engine::Animator>()) animator->SetTrigger(ActivateTrigger);
}

}  // namespace Quornix::Battle
