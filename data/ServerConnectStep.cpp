/*
 * Gives the backend client its log writer and then the server address from the start-up settings,
 * all within one call. An address that does not parse is logged in masked form and SetServerURL is
 * not called, yet the step still ends in SUCCESS.
 */
#include "data/ServerConnectStep.h"

#include "backend/client/LogMask.h"
#include "backend/client/ServerSettings.h"
#include "foundation/start/StartupSettings.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/Log.h"

namespace Quornix::Data {

namespace {
// AppStatic is asked for its object by type, so the writer gets a wrapper type of its own.
struct SharedWriter {
    std::shared_ptr<Foundation::EngineLogWriter> writer = std::make_shared<Foundation::EngineLogWriter>();
};
}  // namespace

std::shared_ptr<Foundation::EngineLogWriter> ServerConnectStep::_textWriter() {
    return Engine::AppStatic<SharedWriter>::Get().writer;
}

void ServerConnectStep::ProcessStep() {
    state = State::IN_PROGRESS;
    VantrelLab::Nivorn::Client::ServerSettings::SetLogOut(_textWriter());
    const std::string& address = Foundation::StartupSettings::Current().backendAddress;
    if (auto url = VantrelLab::Nivorn::Client::Transport::AbsoluteUri::Parse(address))
        VantrelLab::Nivorn::Client::ServerSettings::SetServerURL(*url);
    else
        Engine::Log::Error("[Data] The backend address is not an absolute address: " +
                           VantrelLab::Nivorn::Client::LogMask::Address(address));
    state = State::SUCCESS;
}

}  // namespace Quornix::Data
