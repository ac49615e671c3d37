#include "foundation/start/BanCheck.h"

#include "backend/client/ResponseHelper.h"
#include "backend/client/ServerAPI.h"
#include "foundation/start/BackendCall.h"

namespace Quornix::Foundation {

using VantrelLab::Nivorn::Client::ResponseHelper;
using VantrelLab::Nivorn::Client::ServerAPI;

void BanCheck::ProcessStep() {
    state = State::IN_PROGRESS;
    StartCoroutine(CheckBan());
}

Engine::Routine BanCheck::CheckBan() {
    co_await Engine::NextFrame{};
    auto handle =
        BackendCall::Try("Current profile", [] { return ServerAPI::Profiles().GetCurrentProfile(); });
    if (handle) co_await ResponseHelper::WaitUntilComplete(handle, BackendCall::kWaitMilliseconds);
    if (BackendCall::Failed(handle) || !handle->Data() || !*handle->Data()) {
        FailOnRequest();
        co_return;
    }
    if ((*handle->Data())->IsBanned)
        FailOnRequest();
    else
        state = State::SUCCESS;
}

}  // namespace Quornix::Foundation
