#pragma once
#include "platform/engine/core/Component.h"

namespace Quornix::Foundation {

// Base of every start-up step: the runner starts a step with ProcessStep and reads its state each frame.
class GameStartStep : public Engine::Component {
public:
    enum class State { READY_TO_START = 0, IN_PROGRESS = 1, SUCCESS = 2, FAILED = 3 };

    State state = State::READY_TO_START;

    bool RepeatAfterFail() const { return repeatAfterFail; }
    bool IsNoNeedToShowProgress() const { return isNoNeedToShowProgress; }
    // The last failure came from a backend request: the runner waits before it re-arms the step.
    bool FailedOnRequest() const { return failedOnRequest; }
    // The name the start-up trace shows.
    virtual const char* DisplayName() const { return ""; }

    // Begins the step; every step sets IN_PROGRESS first and starts its work.
    virtual void ProcessStep() { state = State::IN_PROGRESS; }
    virtual void ResetState() = 0;

    // The runner's re-arm after a failure: ready to start again.
    void Rearm() {
        state = State::READY_TO_START;
        failedOnRequest = false;
    }
    // FAILED for a reason the runner retries at once (a lost connection).
    void Fail() {
        state = State::FAILED;
        failedOnRequest = false;
    }
    // FAILED because a backend request failed or was refused.
    void FailOnRequest() {
        state = State::FAILED;
        failedOnRequest = true;
    }

protected:
    bool repeatAfterFail = true;
    bool isNoNeedToShowProgress = false;
    bool failedOnRequest = false;
};

}  // namespace Quornix::Foundation
