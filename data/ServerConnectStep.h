#pragma once
#include <memory>
#include <string>

#include "foundation/start/GameStartStep.h"
#include "foundation/util/EngineLogWriter.h"

namespace Quornix::Data {

// Start-up step: points the backend client at the backend and sends its log lines to the engine log.
// Finishes within its ProcessStep call and never fails.
class ServerConnectStep : public Foundation::GameStartStep {
public:
    ServerConnectStep() { ResetState(); }

    void ProcessStep() override;
    void ResetState() override { state = State::READY_TO_START; }
    const char* DisplayName() const override { return "Server Connect"; }

    // The writer every instance of one application shares: the backend client's lines as engine log entries.
    static std::shared_ptr<Foundation::EngineLogWriter> _textWriter();

protected:
    bool WantsFrameCalls() const override { return false; }
};

}  // namespace Quornix::Data
