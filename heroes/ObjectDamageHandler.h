#pragma once
#include "battle/InteractiveObjectRuler.h"
#include "heroes/DamageHandler.h"

namespace Quornix::Heroes {

// Damage handler of interactive map props: health is not touched; the hit goes to the prop's ruler.
// Never initialised, so its identity stays Empty and both teams' weapons hit it.
class ObjectDamageHandler : public DamageHandler {
public:
    Engine::Ref<Battle::InteractiveObjectRuler> impactRuler;

    void DamageInternal(float& /*damage*/, int weaponId, const HeroGlobalData& source,
                        std::optional<Engine::Vector3> /*hitPosition*/) override {
        if (!impactRuler) impactRuler.Reset(GetComponent<Battle::InteractiveObjectRuler>());
        if (impactRuler) impactRuler->TryApplyImpact(weaponId, source);
        OnDamage.Invoke();
    }
};

}  // namespace Quornix::Heroes
