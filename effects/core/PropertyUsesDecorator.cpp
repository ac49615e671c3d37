/*
 * Keeps what an activation hands over, so that a derived link can fire its property later, and
 * undoes that property on deactivation.
 */
#include "effects/core/PropertyUsesDecorator.h"

#include "platform/engine/core/GameObject.h"

namespace Quornix::Effects::Core {

void PropertyUsesDecorator::Activate(GameObject* source, GameObject* target, float activationPower) {
    TemporaryDecorator::Activate(source, target, activationPower);
    forApplyProperty = target;
    sourceObject = source;
    power = activationPower;
}

void PropertyUsesDecorator::Deactivate() {
    TemporaryDecorator::Deactivate();
    if (!propertyIsFree && property) property->Deactivate();
}

std::shared_ptr<TemporaryDecorator> PropertyUsesDecorator::CreateDerivedClassInstace(
    std::shared_ptr<ITemporary> inner) const {
    // The copy gets its own clone of the property, and no source or target until it is activated.
    auto copy = CreateDerivedClassInstance(std::move(inner), property ? property->Clone() : nullptr);
    copy->propertyIsFree = propertyIsFree;
    copy->power = power;
    return copy;
}

void PropertyUsesDecorator::ActivateProperty() {
    // Get() may yield null, which properties must accept. Power() is virtual, so a Dot's
    // multiplier enters here.
    if (property) property->Activate(sourceObject.Get(), forApplyProperty.Get(), Power());
}

}  // namespace Quornix::Effects::Core
