#pragma once
#include "foundation/start/GameStartStep.h"

namespace Quornix::Ads {

// Start-up step 12: loads the server's advertising settings through the advertising controller.
class LoadAdvertisingSettingsStep : public Foundation::GameStartStep {
public:
    LoadAdvertisingSettingsStep() { ResetState(); }
    const char* DisplayName() const override { return "LoadAdvertisingSettingsStep"; }
    void ProcessStep() override;
    void ResetState() override { state = State::READY_TO_START; }
    void OnSuccses() { state = State::SUCCESS; }
    void OnExeption() { FailOnRequest(); }

protected:
    void OnDestroy() override;
    bool WantsFrameCalls() const override { return false; }

private:
    void Unsubscribe();
    int successHandler = 0;
    int exceptionHandler = 0;
};

}  // namespace Quornix::Ads
