#pragma once
#include "effects/actions/ConflictableAction.h"

namespace Quornix::Effects::ActionResolver {

// A control action that lasts a number of seconds of frame time. Stopping it pushes its passed time
// past the duration, so it finishes at once and its last update restores what it changed.
class TimedAction : public ConflictableAction {
public:
    // A duration that is not a finite number counts as 0 (logged), so the action cannot hold forever.
    TimedAction(int priority, float duration);

    float Duration() const { return duration; }
    float PassedTime() const { return passedTime; }

    bool IsFinished() const override { return passedTime > duration; }
    void Update() override;
    void Disable() override;

protected:
    // Called by the update that finds the action finished.
    virtual void End() = 0;

private:
    float duration;
    float passedTime = 0;
};

}  // namespace Quornix::Effects::ActionResolver
