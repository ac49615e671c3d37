#pragma once
#include <string_view>

#include "foundation/start/GameStartStep.h"
#include "platform/engine/core/Routine.h"

namespace Quornix::Foundation::GameStart {

// Start-up step 3: asks the backend for its time. When the backend cannot be reached it offers only to quit
// and stays in progress; a connection loss is the only way it runs again.
class ServerCheckStep : public GameStartStep {
public:
    static constexpr std::string_view SERVICE_INFO = "ui.ServiceInfo";
    static constexpr std::string_view BATTLE_EXIT = "BattleExit";

    ServerCheckStep() {
        isNoNeedToShowProgress = true;
        ResetState();
    }
    void ProcessStep() override;
    void ResetState() override { state = State::READY_TO_START; }

protected:
    bool WantsFrameCalls() const override { return false; }

private:
    Engine::Routine CheckServer();
};

}  // namespace Quornix::Foundation::GameStart
