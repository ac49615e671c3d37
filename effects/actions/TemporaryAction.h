#pragma once
#include <memory>

#include "effects/actions/ConflictableAction.h"
#include "effects/core/ITemporary.h"
#include "platform/engine/core/Object.h"

namespace Quornix::Heroes {
class WeaponSystem;
}
namespace Quornix::Effects::Core {
class TemporaryEffectHandler;
}

namespace Quornix::Effects::ActionResolver {

// An effect imposed on a hero as a control action: it runs while the hero's effect handler holds a
// copy of the effect, and stopping the action removes that copy.
class TemporaryAction final : public ConflictableAction {
public:
    TemporaryAction(std::shared_ptr<Core::ITemporary> temporary, int priority, bool isNeedToHideWeapon)
        : ConflictableAction(priority),
          _temporary(std::move(temporary)),
          _isNeedToHideWeapon(isNeedToHideWeapon) {}

    // Finished once the remembered handler no longer holds an equal effect (or is gone).
    bool IsFinished() const override;
    void Enable(Engine::GameObject& hero) override;
    void Update() override;
    void Disable() override;
    std::shared_ptr<ConflictableAction> Clone() const override;

private:
    std::shared_ptr<Core::ITemporary> _temporary;
    Engine::Ref<Core::TemporaryEffectHandler> _temporaryEffectHandler;
    bool _isNeedToHideWeapon;
    Engine::Ref<Heroes::WeaponSystem> _weaponSystem;
};

}  // namespace Quornix::Effects::ActionResolver
