#pragma once
#include "foundation/start/GameStartStep.h"

namespace Quornix::Ads {

// Start-up step 11: starts the ad services and succeeds without waiting for them.
class InitAdvStep : public Foundation::GameStartStep {
public:
    InitAdvStep() { ResetState(); }
    const char* DisplayName() const override { return "InitAdsStep"; }
    void ProcessStep() override;
    void ResetState() override { state = State::READY_TO_START; }

protected:
    bool WantsFrameCalls() const override { return false; }
};

}  // namespace Quornix::Ads
