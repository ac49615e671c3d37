/*
 * Counts hits by subscription: Activate zeroes the counter and listens to the target's
 * WeaponSystem, each damage callback adds one, and IsFinished compares the count with maxHitCount.
 */
#include "effects/properties/HitBaseTemporary.h"

#include "heroes/weapons/WeaponSystem.h"
#include "platform/engine/core/GameObject.h"

namespace Quornix::Effects {

std::shared_ptr<Core::ITemporary> HitBaseTemporary::CloneTemporary() const {
    // Only the settings are copied; the clone has zero hits and no subscription until it is
    // activated.
    auto copy = std::make_shared<HitBaseTemporary>(_id);
    copy->name = name;
    copy->maxHitCount = maxHitCount;
    return copy;
}

void HitBaseTemporary::Activate(Core::GameObject*, Core::GameObject* targetObject, float) {
    // With maxHitCount 3 the third callback finishes the effect; with the default 0 it counts as
    // finished from the start.
    _currentHit = 0;
    _weaponSystem.Unsubscribe();
    auto* weapons = targetObject ? targetObject->GetComponent<Heroes::WeaponSystem>() : nullptr;
    // The subscription ends with this effect, so the listener never outlives it.
    if (weapons) _weaponSystem.Subscribe(*weapons, [this](Heroes::DamageHandler*, float) { ++_currentHit; });
}

bool HitBaseTemporary::SameEffect(const Core::ITemporary& otherInnermost) const {
    const auto* other = dynamic_cast<const HitBaseTemporary*>(&otherInnermost);
    if (!other || _id.has_value() != other->_id.has_value()) return false;
    return _id ? *_id == *other->_id : name == other->name;
}

std::string HitBaseTemporary::ToString() const {
    return "HitBaseTemporary  name " + name + " hit " + std::to_string(maxHitCount);
}

}  // namespace Quornix::Effects
