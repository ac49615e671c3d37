#pragma once
#include <climits>

#include "effects/actions/ConflictableAction.h"
#include "heroes/HeroGlobalData.h"

namespace Quornix::Effects::ActionResolver {

// The death as a control action: the highest priority, never stopped and never finished, so nothing
// follows it; enabling it asks the object's damage handler for the death.
class DeathAction final : public ConflictableAction {
public:
    DeathAction(Heroes::HeroGlobalData sourceDamage, int weaponId)
        : ConflictableAction(INT_MAX), _sourceDamage(sourceDamage), _weaponId(weaponId) {}

    bool IsFinished() const override { return false; }
    void Enable(Engine::GameObject& hero) override;
    void Disable() override {}
    void Update() override {}
    std::shared_ptr<ConflictableAction> Clone() const override {
        return std::make_shared<DeathAction>(_sourceDamage, _weaponId);
    }

    const Heroes::HeroGlobalData& Source() const { return _sourceDamage; }
    int WeaponId() const { return _weaponId; }

private:
    Heroes::HeroGlobalData _sourceDamage;
    int _weaponId;
};

}  // namespace Quornix::Effects::ActionResolver
