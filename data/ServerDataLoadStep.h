#pragma once
#include "foundation/start/GameStartStep.h"
#include "platform/engine/Routine.h"

namespace Quornix::Data {

// Start-up step 7, for now without the catalogues: it asks the backend for the data versions and succeeds
// when they arrive.
class ServerDataLoadStep : public Foundation::GameStartStep {
public:
    ServerDataLoadStep() { ResetState(); }
    const char* DisplayName() const override { return "Server Data Load"; }
    void ProcessStep() override;
    void ResetState() override { state = State::READY_TO_START; }

protected:
    bool WantsFrameCalls() const override { return false; }

private:
    Engine::Routine LoadVersions();
};

}  // namespace Quornix::Data
