/*
 * Bridges the controller's two result events to the state of a start-up step. ProcessStep connects
 * both before requesting the settings, and the step stays in progress until one of them fires.
 */
#pragma once
#include "foundation/start/GameStartStep.h"
#include "platform/engine/core/Event.h"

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
    bool WantsFrameCalls() const override { return false; }

private:
    // Kept as members so the subscriptions outlast ProcessStep.
    Engine::Connection successHandler;
    Engine::Connection exceptionHandler;
};

}  // namespace Quornix::Ads
