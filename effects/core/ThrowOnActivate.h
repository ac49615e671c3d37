/*
 * A chain link whose property waits for the first update instead of firing inside Activate.
 */
#pragma once
#include "effects/core/PropertyUsesDecorator.h"

namespace Quornix::Effects::Core {

// Fires its property once, in the first update after activation.
class ThrowOnActivate : public PropertyUsesDecorator {
public:
    using PropertyUsesDecorator::PropertyUsesDecorator;

    void Activate(GameObject* sourceObject, GameObject* targetObject, float power) override;
    void Update(float deltaTime) override;
    std::shared_ptr<PropertyUsesDecorator> CreateDerivedClassInstance(
        std::shared_ptr<ITemporary> inner, std::shared_ptr<IProperty> property) const override;
    std::string ToString() const override;

private:
    // True from construction and after each Activate, false once Update has fired the property;
    // later updates then only pass through to the inner chain.
    bool isFirstCall = true;
};

}  // namespace Quornix::Effects::Core
