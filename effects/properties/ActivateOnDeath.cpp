/*
 * Listens for the death event of the target's DamageHandler from activation until the first death
 * or the deactivation, whichever comes first.
 */
#include "effects/properties/ActivateOnDeath.h"

namespace Quornix::Effects {

void ActivateOnDeath::Activate(Core::GameObject* sourceObject, Core::GameObject* targetObject,
                               float activationPower) {
    Core::PropertyUsesDecorator::Activate(sourceObject, targetObject, activationPower);
    // Drops the listener of an earlier activation before the checks below, so a refused activation
    // or a target without a DamageHandler leaves none behind.
    _damageHandler.Unsubscribe();
    if (Refused()) return;
    auto* handler = targetObject ? targetObject->GetComponent<Heroes::DamageHandler>() : nullptr;
    // Removed with this link at the latest, so the listener never outlives it.
    if (handler)
        _damageHandler.Subscribe(*handler, &Heroes::DamageHandler::OnDeath, [this](Heroes::HeroGlobalData) {
            ActivateProperty();
            _damageHandler.Unsubscribe();
        });
}

void ActivateOnDeath::Deactivate() {
    Core::PropertyUsesDecorator::Deactivate();
    _damageHandler.Unsubscribe();
}

std::shared_ptr<Core::PropertyUsesDecorator> ActivateOnDeath::CreateDerivedClassInstance(
    std::shared_ptr<Core::ITemporary> inner, std::shared_ptr<Core::IProperty> prop) const {
    auto copy = std::make_shared<ActivateOnDeath>(std::move(inner), std::move(prop));
    // The copy takes over its place in the chain but not the subscription; it listens only after
    // its own activation.
    copy->isTopWrapper = isTopWrapper;
    copy->wrapper = wrapper;
    return copy;
}

}  // namespace Quornix::Effects
