#pragma once
#include <memory>
#include <string>

#include "backend/client/TextWriter.h"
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
    std::string ToString() const { return "Server Connect"; }

    // The writer every instance shares: the backend client's lines as engine log entries.
    class TextWriterToEngineLog final : public VantrelLab::Nivorn::Client::TextWriter {
    public:
        void Write(std::string_view text) override { writer.Write(text); }
        void Flush() override { writer.Flush(); }

    private:
        Foundation::EngineLogWriter writer;
    };
    static std::shared_ptr<TextWriterToEngineLog> _textWriter();
};

}  // namespace Quornix::Data
