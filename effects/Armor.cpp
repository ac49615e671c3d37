#include "effects/Armor.h"

#include <algorithm>
#include <cmath>

#include "platform/net/NetworkView.h"

namespace Quornix::Effects {

void Armor::Awake() {
    _networkView.Reset(GetComponent<Net::NetworkView>());
    if (auto* view = _networkView.Get())
        view->On(this, SetMultiplierCall, [this](float mult) { SetDamageReduceMultiplierRPC(mult); });
}

float Armor::ReduceDamage(float damage) const {
    return std::max(0.0f, _armor * damage * (2 - _damageReduceMultiplier));
}

void Armor::SetArmorFactor(float value) {
    if (std::isfinite(value)) _armor = value;
}

bool Armor::OwnedHere() const {
    auto* view = _networkView.Get();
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

void Armor::SetDamageReduceMultiplierRPC(float mult) {
    if (!OwnedHere() || !std::isfinite(mult)) return;
    _damageReduceMultiplier = std::clamp(mult, MIN_REMOTE_MULTIPLIER, MAX_REMOTE_MULTIPLIER);
}

}  // namespace Quornix::Effects
