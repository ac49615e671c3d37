#pragma once
#include "heroes/DamageHandler.h"
#include "heroes/HeroSeams.h"

namespace Quornix::Heroes {

// Damage handler of interactive map props: health is not touched; the hit goes to the prop's ruler.
// Never initialised, so its identity stays Empty and both teams' weapons hit it.
class ObjectDamageHandler : public DamageHandler {
public:
    void DamageInternal(float& /*damage*/, int weaponId, const HeroGlobalData& source,
                        std::optional<Engine::Vector3> /*hitPosition*/) override {
        if (ImpactReceiver* impactRuler = GetComponent<ImpactReceiver>())
            impactRuler->TryApplyImpact(weaponId, source);
        OnDamage.Invoke();
    }
};

}  // namespace Quornix::Heroes
