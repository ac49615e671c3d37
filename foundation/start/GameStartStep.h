#pragma once
#include "platform/engine/Component.h"

namespace Quornix::Foundation {

// Base of every start-up step: the runner starts a step with ProcessStep and reads its state each frame.
class GameStartStep : public Engine::Component {
public:
    enum class State { READY_TO_START = 0, IN_PROGRESS = 1, SUCCESS = 2, FAILED = 3 };

    State state = State::READY_TO_START;

    bool RepeatAfterFail() const { return repeatAfterFail; }
    bool IsNoNeedToShowProgress() const { return isNoNeedToShowProgress; }

    // Begins the step; every step sets IN_PROGRESS first and starts its work.
    virtual void ProcessStep() { state = State::IN_PROGRESS; }
    virtual void ResetState() = 0;

protected:
    bool repeatAfterFail = true;
    bool isNoNeedToShowProgress = false;
};

}  // namespace Quornix::Foundation
