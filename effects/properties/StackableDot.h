#pragma once
#include "effects/core/Dot.h"

namespace Quornix::Effects {

// A damage over time that, when it ends on its target, hands the source it was activated with one
// stack of its own kind (keyed by this link, so every holder of an equal chain collects it).
class StackableDot final : public Core::Dot {
public:
    using Core::Dot::Dot;

    // The inner chain and the damage property first; then the end stack to the source, if it still
    // exists and carries a stack input.
    void Deactivate() override;
    std::shared_ptr<Core::PropertyUsesDecorator> CreateDerivedClassInstance(
        std::shared_ptr<Core::ITemporary> inner, std::shared_ptr<Core::IProperty> property) const override;
};

}  // namespace Quornix::Effects
