#pragma once
#include <functional>

#include "foundation/start/GameStartStep.h"
#include "platform/engine/core/Routine.h"

namespace Quornix::Foundation {

// Start-up step 13: waits until the terms of use are accepted (the stored marker key exists).
class PrivacyPolicyStep : public GameStartStep {
public:
    // Shows the terms window unless it is up already (a rerun after a connection loss finds it shown).
    std::function<void()> showTermsWindow;

    PrivacyPolicyStep() {
        isNoNeedToShowProgress = true;
        ResetState();
    }
    const char* DisplayName() const override { return "PrivacyPolicyStep"; }
    void ProcessStep() override;
    void ResetState() override { state = State::READY_TO_START; }

protected:
    bool WantsFrameCalls() const override { return false; }

private:
    Engine::Routine WaitForAccept();
};

}  // namespace Quornix::Foundation
