#pragma once
#include <optional>
#include <string>

#include "effects/WeaponDamageSubscription.h"
#include "effects/core/EffectGuid.h"
#include "effects/core/ITemporary.h"

namespace Quornix::Effects {

// An innermost effect that lasts for a number of its bearer's hits instead of a time: it counts every
// damage that the bearer's weapon action of the moment applies, and time plays no part.
class HitBaseTemporary final : public Core::ITemporary {
public:
    HitBaseTemporary() = default;
    explicit HitBaseTemporary(std::optional<Core::EffectGuid> id) : _id(id) {}

    const std::optional<Core::EffectGuid>& Id() const { return _id; }
    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    int MaxHitCount() const { return maxHitCount; }
    void SetMaxHitCount(int value) { maxHitCount = value; }
    int CurrentHit() const { return _currentHit; }

    bool IsFinished() const override { return _currentHit >= maxHitCount; }
    void Update(float) override {}
    std::shared_ptr<Core::ITemporary> CloneTemporary() const override;
    // Starts counting the hits of the target's weapon; source and power play no part.
    void Activate(Core::GameObject* sourceObject, Core::GameObject* targetObject, float power) override;
    void Deactivate() override { _weaponSystem.Unsubscribe(); }

    // Equal ids when both have one, equal names when neither has; never equal to another kind.
    bool SameEffect(const Core::ITemporary& otherInnermost) const override;
    std::size_t Hash() const override { return _id ? _id->Hash() : 0; }
    std::string ToString() const override;

private:
    std::optional<Core::EffectGuid> _id;
    WeaponDamageSubscription _weaponSystem;
    int _currentHit = 0;
    std::string name;
    int maxHitCount = 0;
};

}  // namespace Quornix::Effects
