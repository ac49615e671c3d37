#include "effects/actions/TimedAction.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/core/Log.h"
#include "platform/engine/core/Time.h"

namespace Quornix::Effects::ActionResolver {

TimedAction::TimedAction(int priority, float value) : ConflictableAction(priority), duration(value) {
    if (!std::isfinite(duration)) {
        Engine::Log::Error("[Effects] Действие с недопустимой длительностью " + std::to_string(value) +
                           " длится 0 с");
        duration = 0;
    }
}

void TimedAction::Disable() {
    // Past 2^24 s the extra second no longer fits in a float; the stop must still end the action.
    passedTime = std::max(passedTime + duration + 1, std::nextafter(duration, INFINITY));
}

void TimedAction::Update() {
    passedTime += static_cast<float>(Engine::Time::DeltaTime());
    if (IsFinished()) End();
}

}  // namespace Quornix::Effects::ActionResolver
