#pragma once
#include "effects/core/SimpleTimer.h"
#include "effects/core/Stacks.h"

namespace Quornix::Effects::Core {

// Stacks that fall to 0 when no Stack call came for more than Lifetime seconds.
class StacksWithLifetime : public Stacks {
public:
    float Lifetime() const { return timer.TimeToCall(); }
    void SetLifetime(float value) { timer.SetTimeToCall(value); }
    float PassedTime() const { return timer.PassedTime(); }

    // Restarts the lifetime, also when nothing was added.
    void Stack(int toStack) override {
        Stacks::Stack(toStack);
        timer.Reset();
    }
    void Update(float deltaTime) {
        timer.UpdateTime(deltaTime);
        if (timer.IsCalling()) {
            timer.Reset();
            currentStackCount = 0;
        }
    }

private:
    SimpleTimer timer;
};

}  // namespace Quornix::Effects::Core
