/*
 * Ends as a plain Dot does, then gives a stack to the activation source if that has a StacksInput.
 */
#include "effects/properties/StackableDot.h"

#include "effects/catalogue/StacksInput.h"
#include "platform/engine/core/GameObject.h"

namespace Quornix::Effects {

void StackableDot::Deactivate() {
    Core::Dot::Deactivate();
    Core::GameObject* source = SourceObject();
    auto* input = source ? source->GetComponent<StacksInput>() : nullptr;
    // The stack's key needs shared ownership of this link; lock gives null when no shared_ptr owns
    // it, and then no stack is sent.
    auto self = weak_from_this().lock();
    if (!input || !self) return;
    input->StackDot(std::make_shared<const StacksInput::DotKind>(std::move(self)));
}

std::shared_ptr<Core::PropertyUsesDecorator> StackableDot::CreateDerivedClassInstance(
    std::shared_ptr<Core::ITemporary> inner, std::shared_ptr<Core::IProperty> prop) const {
    auto copy = std::make_shared<StackableDot>(std::move(inner), std::move(prop));
    CopySettingsTo(*copy);
    return copy;
}

}  // namespace Quornix::Effects
