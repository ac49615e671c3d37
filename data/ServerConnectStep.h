#pragma once
#include "foundation/start/GameStartStep.h"

namespace Quornix::Data {

// Start-up step 2: points the backend client at the backend's address (a setting) and sends its log lines
// to the engine log. It finishes within its ProcessStep and never fails.
class ServerConnectStep : public Foundation::GameStartStep {
public:
    ServerConnectStep() { ResetState(); }
    const char* DisplayName() const override { return "Server Connect"; }
    void ProcessStep() override;
    void ResetState() override { state = State::READY_TO_START; }

protected:
    bool WantsFrameCalls() const override { return false; }
};

}  // namespace Quornix::Data
