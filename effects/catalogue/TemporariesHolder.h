#pragma once
#include <memory>
#include <string>

#include "effects/core/ITemporary.h"
#include "effects/core/StackType.h"
#include "effects/core/StacksWithLifetime.h"

namespace Quornix::Effects {

// One effect of a weapon waiting to fire: gathers stacks of one kind, forgets them after a quiet
// lifetime, and once full hands out a clone of its effect.
class TemporariesHolder {
public:
    TemporariesHolder(std::shared_ptr<Core::ITemporary> forCreating,
                      std::shared_ptr<const Core::StackType<>> stacksTypeForCollecting, float stacksLifetime,
                      int stackCountToActivate, int maxCopyCount);

    const Core::StacksWithLifetime& Stacks() const { return _stacks; }
    // Copies that may run at once.
    int MaxCopyCount() const { return _maxCopyCount + 1; }
    bool IsStacked() const { return _stacks.IsStacked(); }
    bool IsCollecting(const Core::StackType<>* stackType) const {
        return Core::StackType<>::Equal(stackType, StacksTypeForCollecting().get());
    }
    const std::shared_ptr<const Core::StackType<>>& StacksTypeForCollecting() const { return stacksType; }
    const std::shared_ptr<Core::ITemporary>& ForCreating() const { return forCreating; }

    void Stack(int value) { _stacks.Stack(value); }
    void Update(float deltaTime) { _stacks.Update(deltaTime); }
    void ClearStacks() { _stacks.Clear(); }
    std::shared_ptr<Core::ITemporary> CreateTemporary() const { return forCreating->CloneTemporary(); }

    std::string Information() const;

private:
    Core::StacksWithLifetime _stacks;
    int _maxCopyCount = 0;
    std::shared_ptr<const Core::StackType<>> stacksType;
    std::shared_ptr<Core::ITemporary> forCreating;
};

}  // namespace Quornix::Effects
