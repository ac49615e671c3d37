#pragma once
#include "foundation/start/GameStartStep.h"
#include "platform/engine/core/Routine.h"

namespace Quornix::Foundation {

// Start-up step 5: fails while the current profile is banned, or when it cannot be read.
class BanCheck : public GameStartStep {
public:
    BanCheck() { ResetState(); }
    const char* DisplayName() const override { return "Check for Ban"; }
    void ProcessStep() override;
    void ResetState() override { state = State::READY_TO_START; }

protected:
    bool WantsFrameCalls() const override { return false; }

private:
    Engine::Routine CheckBan();
};

}  // namespace Quornix::Foundation
