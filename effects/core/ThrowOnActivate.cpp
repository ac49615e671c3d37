/*
 * Activation only arms a flag; the next Update advances the inner chain, then fires the property
 * and clears the flag.
 */
#include "effects/core/ThrowOnActivate.h"

namespace Quornix::Effects::Core {

void ThrowOnActivate::Activate(GameObject* source, GameObject* target, float activationPower) {
    PropertyUsesDecorator::Activate(source, target, activationPower);
    // Armed anew by each activation, so a link that is activated again fires again instead of
    // staying spent.
    isFirstCall = true;
}

void ThrowOnActivate::Update(float deltaTime) {
    decorated->Update(deltaTime);
    if (isFirstCall) {
        ActivateProperty();
        isFirstCall = false;
    }
}

std::shared_ptr<PropertyUsesDecorator> ThrowOnActivate::CreateDerivedClassInstance(
    std::shared_ptr<ITemporary> inner, std::shared_ptr<IProperty> prop) const {
    return std::make_shared<ThrowOnActivate>(std::move(inner), std::move(prop));
}

std::string ThrowOnActivate::ToString() const {
    return decorated->ToString() + "\n    ThrowOnActivate: " + (property ? property->ToString() : "");
}

}  // namespace Quornix::Effects::Core
