#pragma once
#include "foundation/start/GameStartStep.h"

namespace Quornix::Data {

// Start-up step 6, for now without the minimum-version request: it accepts the client at once.
class GameVersionCheck : public Foundation::GameStartStep {
public:
    GameVersionCheck() { ResetState(); }
    const char* DisplayName() const override { return "Game Version Check"; }
    void ProcessStep() override { state = State::SUCCESS; }
    void ResetState() override { state = State::READY_TO_START; }

protected:
    bool WantsFrameCalls() const override { return false; }
};

}  // namespace Quornix::Data
