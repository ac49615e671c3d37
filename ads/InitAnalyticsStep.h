#pragma once
#include "foundation/start/GameStartStep.h"

namespace Quornix::Ads {

// Start-up step 8: starts the analytics service within its ProcessStep.
class InitAnalyticsStep : public Foundation::GameStartStep {
public:
    InitAnalyticsStep() { ResetState(); }
    const char* DisplayName() const override { return "InitAnalyticsStep"; }
    void ProcessStep() override;
    void ResetState() override { state = State::READY_TO_START; }

protected:
    bool WantsFrameCalls() const override { return false; }
};

}  // namespace Quornix::Ads
