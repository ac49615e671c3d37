/*
 * Declares a link driven by an event instead of by updates: the base class deals with chain and
 * property, and this one adds a subscription that Activate opens.
 */
#pragma once
#include "effects/ComponentEventSubscription.h"
#include "effects/core/PropertyUsesDecorator.h"
#include "heroes/DamageHandler.h"

namespace Quornix::Effects {

// Fires its property once, when the bearer dies.
class ActivateOnDeath final : public Core::PropertyUsesDecorator {
public:
    using Core::PropertyUsesDecorator::PropertyUsesDecorator;

    void Activate(Core::GameObject* sourceObject, Core::GameObject* targetObject, float power) override;
    void Deactivate() override;
    std::shared_ptr<Core::PropertyUsesDecorator> CreateDerivedClassInstance(
        std::shared_ptr<Core::ITemporary> inner, std::shared_ptr<Core::IProperty> property) const override;

private:
    // The callback captures this link, so the subscription must not outlast it.
    ComponentEventSubscription<Heroes::DamageHandler, Heroes::HeroGlobalData> _damageHandler;
};

}  // namespace Quornix::Effects
