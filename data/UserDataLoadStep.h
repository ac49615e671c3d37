#pragma once
#include "foundation/start/GameStartStep.h"
#include "platform/engine/core/Routine.h"

namespace Quornix::Data {

// Start-up step 4: signs in, loads the profile and the inventory, and succeeds the frame after the
// player data report ready. It never fails and has no time limit.
class UserDataLoadStep : public Foundation::GameStartStep {
public:
    UserDataLoadStep() { ResetState(); }
    const char* DisplayName() const override { return "User data Loading"; }
    void ProcessStep() override;
    void ResetState() override { state = State::READY_TO_START; }

protected:
    bool WantsFrameCalls() const override { return false; }

private:
    Engine::Routine WaitForUserData();
};

}  // namespace Quornix::Data
