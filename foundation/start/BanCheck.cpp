/*
 * Requests the current profile in a routine and ends in SUCCESS only for a readable profile that
 * is not banned; both other outcomes use FailOnRequest, so the runner waits before asking again.
 */
#include "foundation/start/BanCheck.h"

#include "backend/client/CallResult.h"
#include "backend/client/ServerAPI.h"

namespace Quornix::Foundation {

using VantrelLab::Nivorn::Client::SendAndWait;
using VantrelLab::Nivorn::Client::ServerAPI;

void BanCheck::ProcessStep() {
    state = State::IN_PROGRESS;
    StartCoroutine(CheckBan());
}

Engine::Routine BanCheck::CheckBan() {
    co_await Engine::NextFrame{};
    const auto reply = co_await SendAndWait({"[Start] ", "Current profile"},
                                            [] { return ServerAPI::Profiles().GetCurrentProfile(); });
    // The reply may hold no data, or data that is a null profile.
    if (!reply.Data() || !*reply.Data()) {
        FailOnRequest();
        co_return;
    }
    if ((*reply.Data())->IsBanned)
        FailOnRequest();
    else
        state = State::SUCCESS;
}

}  // namespace Quornix::Foundation
