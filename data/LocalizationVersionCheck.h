#pragma once
#include "foundation/start/GameStartStep.h"

namespace Quornix::Data {

// Start-up step 10, for now without the text download: the texts built into the app stay.
class LocalizationVersionCheck : public Foundation::GameStartStep {
public:
    LocalizationVersionCheck() { ResetState(); }
    const char* DisplayName() const override { return "Localization Version Check"; }
    void ProcessStep() override { state = State::SUCCESS; }
    void ResetState() override { state = State::READY_TO_START; }

protected:
    bool WantsFrameCalls() const override { return false; }
};

}  // namespace Quornix::Data
