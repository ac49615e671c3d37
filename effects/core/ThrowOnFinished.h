#pragma once
#include "effects/core/PropertyUsesDecorator.h"

namespace Quornix::Effects::Core {

// Fires its property once, when the chain is deactivated, before the inner chain deactivates.
class ThrowOnFinished : public PropertyUsesDecorator {
public:
    using PropertyUsesDecorator::PropertyUsesDecorator;

    void Deactivate() override;
    std::shared_ptr<PropertyUsesDecorator> CreateDerivedClassInstance(
        std::shared_ptr<ITemporary> inner, std::shared_ptr<IProperty> property) const override;
    std::string ToString() const override;
};

}  // namespace Quornix::Effects::Core
