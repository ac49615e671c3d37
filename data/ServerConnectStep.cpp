#include "data/ServerConnectStep.h"

#include <memory>

#include "backend/client/ServerSettings.h"
#include "backend/client/TextWriter.h"
#include "foundation/start/StartupSettings.h"
#include "foundation/util/EngineLogWriter.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"

namespace Quornix::Data {

namespace {
namespace Client = VantrelLab::Nivorn::Client;

// The backend client's writer over the engine log, one per application.
class EngineLogTextWriter final : public Client::TextWriter {
public:
    void Write(std::string_view text) override { writer.Write(text); }
    void Flush() override { writer.Flush(); }

private:
    Foundation::EngineLogWriter writer;
};

struct SharedTextWriter {
    std::shared_ptr<EngineLogTextWriter> writer = std::make_shared<EngineLogTextWriter>();
};
}  // namespace

void ServerConnectStep::ProcessStep() {
    state = State::IN_PROGRESS;
    Client::ServerSettings::SetLogOut(Engine::AppStatic<SharedTextWriter>::Get().writer);
    const std::string& address = Foundation::StartupSettings::Current().backendAddress;
    if (auto url = Client::Transport::AbsoluteUri::Parse(address))
        Client::ServerSettings::SetServerURL(*url);
    else
        Engine::Log::Error("[Start] The backend address is not an absolute address; the default stays: " +
                           address);
    state = State::SUCCESS;
}

}  // namespace Quornix::Data
