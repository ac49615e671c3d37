#pragma once
#include <climits>

#include "effects/BlackBox.h"
#include "heroes/HeroGlobalData.h"

namespace Quornix::Effects {

// The death as a control action: the highest priority, never finishes; enabling it asks the object's
// damage handler for the death.
class DeathAction final : public ControlAction {
public:
    DeathAction(Heroes::HeroGlobalData source, int weaponId) : source(source), weaponId(weaponId) {}
    int Priority() const override { return INT_MAX; }
    void Enable(Engine::GameObject& target) override;
    const Heroes::HeroGlobalData& Source() const { return source; }
    int WeaponId() const { return weaponId; }

private:
    Heroes::HeroGlobalData source;
    int weaponId;
};

}  // namespace Quornix::Effects
