#include "data/ServerConnectStep.h"

#include <memory>

#include "backend/client/ServerSettings.h"
#include "foundation/start/StartupSettings.h"
#include "foundation/util/EngineLogWriter.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"

namespace Quornix::Data {

namespace {
namespace Client = VantrelLab::Nivorn::Client;

// The backend client's writer over the engine log, shared by every run of the step of one application.
struct SharedTextWriter {
    std::shared_ptr<Foundation::EngineLogWriter> writer = std::make_shared<Foundation::EngineLogWriter>();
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
