/*
 * Scales a hero's damage and routes changes of the reduce multiplier to the client that owns the
 * hero. The setter stores the value there or sends it through the network view, whose handler,
 * registered in Awake, checks the sender before storing.
 */
#include "effects/Armor.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/net/Network.h"
#include "platform/net/NetworkView.h"

namespace Quornix::Effects {

void Armor::Awake() {
    _networkView.Reset(GetComponent<Net::NetworkView>());
    if (auto* view = _networkView.Get())
        view->On(this, SetMultiplierCall, [this](float mult, const Net::MessageInfo& info) {
            SetDamageReduceMultiplierRPC(mult, info.senderActor);
        });
}

float Armor::ReduceDamage(float damage) const {
    // With armour 1, a hit of 10 stays 10 at multiplier 1, becomes 5 at 1.5 and 0 from 2 upwards.
    return std::max(0.0f, _armor * damage * (2 - _damageReduceMultiplier));
}

void Armor::SetArmorFactor(float value) {
    if (std::isfinite(value)) _armor = value;
}

bool Armor::OwnedHere() const {
    auto* view = _networkView.Get();
    // No view counts as owned, so the setter reaches Send only with a view.
    return !view || view->IsMine();
}

void Armor::SetDamageReduceMultiplier(float value) {
    if (!std::isfinite(value)) return;
    if (OwnedHere()) {
        _damageReduceMultiplier = value;
        return;
    }
    _networkView->Send(SetMultiplierCall, Net::RpcTarget::Others, value);
}

void Armor::SetDamageReduceMultiplierRPC(float mult, std::int32_t sender) {
    // The call goes to all other clients; those that do not own the hero drop it here.
    if (!OwnedHere() || !std::isfinite(mult)) return;
    Net::NetworkClient& client = Net::Network::Client();
    if (!client.IsMasterOrActsFor(sender, _networkView->ViewId())) {
        client.LogPeerRefusal(SetMultiplierCall.name, sender,
                              "[Effects] ignored SetDamageReduceMultiplierRPC from actor " +
                                  std::to_string(sender) + ": neither the master nor the hero's owner");
        return;
    }
    _damageReduceMultiplier = mult;
}

}  // namespace Quornix::Effects
