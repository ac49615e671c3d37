#pragma once
#include <memory>

#include "effects/core/IProperty.h"

namespace Quornix::Effects::Core {

// Does nothing; a placeholder where a link needs a property.
class EmptyProperty final : public IProperty {
public:
    void Activate(GameObject*, GameObject*, float) override {}
    void Deactivate() override {}
    std::shared_ptr<IProperty> Clone() const override { return std::make_shared<EmptyProperty>(); }
};

}  // namespace Quornix::Effects::Core
