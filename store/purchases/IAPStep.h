#pragma once
#include "foundation/start/GameStartStep.h"
#include "platform/engine/core/Event.h"

namespace Quornix::Store {

// Start-up step 9: initialises the in-app purchase front and succeeds when the store reports itself ready.
// A store that cannot initialise fails the step, which the runner retries after a pause.
class IAPStep : public Foundation::GameStartStep {
public:
    IAPStep() { ResetState(); }
    const char* DisplayName() const override { return "IAP_Step"; }
    void ProcessStep() override;
    void ResetState() override { state = State::READY_TO_START; }

protected:
    bool WantsFrameCalls() const override { return false; }

private:
    Engine::Connection successHandler;
    Engine::Connection failureHandler;
};

}  // namespace Quornix::Store
