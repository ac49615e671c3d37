/*
 * Sets up the stack counter of one waiting effect and describes its progress as text.
 */
#include "effects/catalogue/TemporariesHolder.h"

#include "effects/core/Text.h"

namespace Quornix::Effects {

// maxCopyCount is kept as given and MaxCopyCount() adds one, so 0 still lets one copy run.
TemporariesHolder::TemporariesHolder(std::shared_ptr<Core::ITemporary> forCreating,
                                     std::shared_ptr<const Core::StackType<>> stacksTypeForCollecting,
                                     float stacksLifetime, int stackCountToActivate, int maxCopyCount)
    : _maxCopyCount(maxCopyCount),
      stacksType(std::move(stacksTypeForCollecting)),
      forCreating(std::move(forCreating)) {
    _stacks.SetLifetime(stacksLifetime);
    _stacks.SetCountToStackedUp(stackCountToActivate);
}

std::string TemporariesHolder::Information() const {
    const auto* kind = stacksType.get();
    std::string name = kind ? Core::Text::TypeName(typeid(*kind)) : std::string("none");
    // Kinds with an int id share one type name, so the number is what tells a hit from a kill in
    // the text.
    if (const auto* numbered = dynamic_cast<const Core::StackType<int>*>(kind)) {
        name += ' ';
        name += std::to_string(numbered->Id());
    }
    return "type " + name + " count " + std::to_string(_stacks.CurrentStackCount()) + " to full " +
           std::to_string(_stacks.CountToStackedUp());
}

}  // namespace Quornix::Effects
