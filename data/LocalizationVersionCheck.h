#pragma once
#include <string>

#include "foundation/start/GameStartStep.h"
#include "platform/engine/core/Routine.h"

namespace Quornix::Data {

// Start-up step: makes the newest available interface texts current: the built-in ones, a copy saved at
// an earlier start, or a fresh download that is then kept.
class LocalizationVersionCheck : public Foundation::GameStartStep {
public:
    LocalizationVersionCheck() { ResetState(); }

    void ProcessStep() override;
    void ResetState() override { state = State::READY_TO_START; }
    const char* DisplayName() const override { return "Check Localization Version"; }

    void UseSavedLocalization();
    Engine::Routine LoadSaveUseLocalization();

private:
    Engine::Routine Check();
};

}  // namespace Quornix::Data
