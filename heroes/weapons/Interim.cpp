#include "heroes/weapons/Interim.h"

#include <cmath>

#include "heroes/HeroSeams.h"

namespace Quornix::Heroes {

using Engine::Vector3;

void ObjectDamageHandler::DamageInternal(float& damage, int weaponId, const HeroGlobalData& source,
                                         std::optional<Vector3>) {
    // The prop's own reaction (sway, break) hears every hit; its health is not kept.
    if (ImpactReceiver* ruler = GetComponent<ImpactReceiver>()) ruler->TryApplyImpact(weaponId, source);
    damage = std::ceil(damage);
    if (damage <= 0) return;
    ++hitsTaken;
    OnDamage.Invoke();
}

}  // namespace Quornix::Heroes
