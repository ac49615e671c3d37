#include "data/ServerDataLoadStep.h"

#include "backend/client/ResponseHelper.h"
#include "backend/client/ServerAPI.h"
#include "foundation/start/BackendCall.h"

namespace Quornix::Data {

using Foundation::BackendCall;
using VantrelLab::Nivorn::Client::ResponseHelper;
using VantrelLab::Nivorn::Client::ServerAPI;

void ServerDataLoadStep::ProcessStep() {
    state = State::IN_PROGRESS;
    StartCoroutine(LoadVersions());
}

Engine::Routine ServerDataLoadStep::LoadVersions() {
    auto handle = BackendCall::Try("Data versions", [] { return ServerAPI::Versions().GetAllVersions(); });
    if (handle) co_await ResponseHelper::WaitUntilComplete(handle, BackendCall::kWaitMilliseconds);
    if (BackendCall::Failed(handle))
        FailOnRequest();
    else
        state = State::SUCCESS;
}

}  // namespace Quornix::Data
