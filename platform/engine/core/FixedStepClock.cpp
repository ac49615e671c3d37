#include "platform/engine/core/FixedStepClock.h"

#include <algorithm>

namespace Quornix::Engine {

int FixedStepClock::Advance(double seconds) {
    if (seconds > 0) carried += seconds;
    int steps = 0;
    // The tolerance lets a frame of exactly one step count as one despite rounding.
    while (carried + 1e-9 >= StepSeconds && steps < MaxStepsPerFrame) {
        carried -= StepSeconds;
        ++steps;
    }
    if (steps == MaxStepsPerFrame) carried = std::min(carried, StepSeconds);
    return steps;
}

}  // namespace Quornix::Engine
