#include "effects/BlackBox.h"

namespace Quornix::Effects {

bool BlackBox::Add(std::shared_ptr<ControlAction> action) {
    if (!action) return false;
    if (current && current->IsFinished()) current.reset();
    const ControlAction* top = queued ? queued.get() : current.get();
    if (top && action->Priority() <= top->Priority()) return false;
    queued = std::move(action);
    return true;
}

void BlackBox::Resolve() {
    if (!queued) return;
    current = std::move(queued);
    queued.reset();
    // The action may offer further actions or destroy the object while it runs.
    auto running = current;
    running->Enable(*gameObject());
}

}  // namespace Quornix::Effects
