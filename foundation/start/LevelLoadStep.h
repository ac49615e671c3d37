#pragma once
#include <functional>

#include "foundation/start/GameStartStep.h"

namespace Quornix::Foundation {

// Start-up step 15: sends the session-start event and loads the main-menu scene, which ends the start-up.
// It never reports success.
class LevelLoadStep : public GameStartStep {
public:
    static constexpr int kMainMenuScene = 2;

    // Reports the session start (analytics, with the player's level) before the menu loads.
    std::function<void()> onSessionStart;

    LevelLoadStep() { ResetState(); }
    const char* DisplayName() const override { return "LoadMainScreen"; }
    void ProcessStep() override;
    void ResetState() override { state = State::READY_TO_START; }

protected:
    bool WantsFrameCalls() const override { return false; }
};

}  // namespace Quornix::Foundation
