#include "heroes/weapons/Interim.h"

#include <cmath>

namespace Quornix::Heroes {

using Engine::Vector3;

void ObjectDamageHandler::DamageInternal(float& damage, int, const HeroGlobalData&, std::optional<Vector3>) {
    damage = std::ceil(damage);
    if (damage <= 0) return;
    ++hitsTaken;
    OnDamage.Invoke();
}

}  // namespace Quornix::Heroes
