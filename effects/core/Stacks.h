#pragma once
#include <algorithm>

namespace Quornix::Effects::Core {

// A counter of stacks that is stacked up once it reaches its target.
class Stacks {
public:
    virtual ~Stacks() = default;

    int CountToStackedUp() const { return countToStackedUp; }
    void SetCountToStackedUp(int value) { countToStackedUp = value; }
    int CurrentStackCount() const { return currentStackCount; }
    bool IsStacked() const { return currentStackCount >= countToStackedUp; }

    // Negative amounts add nothing.
    virtual void Stack(int toStack) { currentStackCount += std::max(0, toStack); }
    void Clear() { currentStackCount = 0; }

protected:
    int countToStackedUp = 0;
    int currentStackCount = 0;
};

}  // namespace Quornix::Effects::Core
