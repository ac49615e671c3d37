#pragma once
#include <string>
#include <string_view>

#include "foundation/start/GameStartStep.h"
#include "platform/engine/core/Routine.h"

namespace Quornix::Data {

// Start-up step: asks the backend for the lowest client version it accepts. An older client gets a
// message with a link to the store page and the start-up never goes on in this run.
class GameVersionCheck : public Foundation::GameStartStep {
public:
    static constexpr std::string_view LOCALIZATION_TEXT = "Msg_WrongVersion";
    static constexpr std::string_view LOCALIZATION_BUTTON_TEXT = "ui.openstorewindow.download";
    // The store page (a setting).
    static std::string URL();

    GameVersionCheck() {
        repeatAfterFail = true;
        ResetState();
    }

    void ProcessStep() override;
    void ResetState() override { state = State::READY_TO_START; }
    const char* DisplayName() const override { return "Game Version Check"; }

    void OpenStore();
    Engine::Routine CheckVersion();
};

}  // namespace Quornix::Data
