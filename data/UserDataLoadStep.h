#pragma once
#include "foundation/start/GameStartStep.h"

namespace Quornix::Data {

// Start-up step 4, for now without a sign-in or inventory load: it succeeds at once.
class UserDataLoadStep : public Foundation::GameStartStep {
public:
    UserDataLoadStep() { ResetState(); }
    const char* DisplayName() const override { return "User Data Load"; }
    void ProcessStep() override { state = State::SUCCESS; }
    void ResetState() override { state = State::READY_TO_START; }

protected:
    bool WantsFrameCalls() const override { return false; }
};

}  // namespace Quornix::Data
