#pragma once
#include "foundation/start/GameStartStep.h"

namespace Quornix::Foundation {

// Start-up step 1: signs in to the phone platform's game services. It never fails: start-up goes on
// without an account, and a sign-in started earlier finishes the step when it is started again.
class GoogleAuthStep : public GameStartStep {
public:
    GoogleAuthStep() { ResetState(); }
    const char* DisplayName() const override { return "Google Auth Step"; }
    void ProcessStep() override;
    void ResetState() override { state = State::READY_TO_START; }
    bool SignStarted() const { return _startSign; }

protected:
    bool WantsFrameCalls() const override { return false; }

private:
    bool _startSign = false;
};

}  // namespace Quornix::Foundation
