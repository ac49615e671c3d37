/*
 * Adds up frame time and calls End from Update once IsFinished reports true; a NaN or infinite
 * duration is logged and replaced by 0.
 */
#include "effects/TimedAction.h"

#include <cmath>
#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace Quornix::Effects::ActionResolver {

TimedAction::TimedAction(int priority, float value) : ConflictableAction(priority), duration(value) {
    if (!std::isfinite(duration)) {
        Engine::Log::Error("[Effects] Действие с недопустимой длительностью " + std::to_string(value) +
                           " длится 0 с");
        duration = 0;
    }
}

void TimedAction::Update() {
    passedTime += static_cast<float>(Engine::Time::DeltaTime());
    // Checked after the addition, so the current frame already counts.
    if (IsFinished()) End();
}

}  // namespace Quornix::Effects::ActionResolver
