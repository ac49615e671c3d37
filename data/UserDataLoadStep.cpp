#include "data/UserDataLoadStep.h"

#include "backend/client/ServerSettings.h"
#include "data/UserData.h"
#include "data/ServerConnectStep.h"
#include "foundation/start/CoroutineTicker.h"

namespace Quornix::Data {

void UserDataLoadStep::ProcessStep() {
    GameStartStep::ProcessStep();
    // The same engine-log writer as the connect step, so the backend's lines never split between two.
    VantrelLab::Nivorn::Client::ServerSettings::SetLogOut(ServerConnectStep::_textWriter());
    StartCoroutine(WaitForUserData());
}

Engine::Routine UserDataLoadStep::WaitForUserData() {
    // The load runs on the global host, so a watchdog stop of this step leaves it running.
    UserData::Init(Foundation::CoroutineTicker::Ensure());
    while (!UserData::IsReady()) co_await Engine::NextFrame{};
    co_await Engine::NextFrame{};
    state = State::SUCCESS;
}

}  // namespace Quornix::Data
