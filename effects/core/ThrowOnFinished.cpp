/*
 * Ties the property to the end of the chain: Deactivate fires it without asking why the chain
 * ends, so a chain removed early fires it just like one that finished.
 */
#include "effects/core/ThrowOnFinished.h"

namespace Quornix::Effects::Core {

void ThrowOnFinished::Deactivate() {
    ActivateProperty();
    PropertyUsesDecorator::Deactivate();
}

std::shared_ptr<PropertyUsesDecorator> ThrowOnFinished::CreateDerivedClassInstance(
    std::shared_ptr<ITemporary> inner, std::shared_ptr<IProperty> prop) const {
    return std::make_shared<ThrowOnFinished>(std::move(inner), std::move(prop));
}

std::string ThrowOnFinished::ToString() const {
    return decorated->ToString() + "\n    ThrowOnFinished: " + (property ? property->ToString() : "");
}

}  // namespace Quornix::Effects::Core
