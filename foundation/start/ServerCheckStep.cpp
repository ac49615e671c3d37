/*
 * Awaits one server-time request in a coroutine: an OK reply completes the step, and any other
 * result opens a dialog for quitting. The time itself is not used, only whether the call
 * succeeded.
 */
#include "foundation/start/ServerCheckStep.h"

#include "backend/client/CallResult.h"
#include "backend/client/ServerAPI.h"
#include "foundation/windows/ConfirmWindow.h"
#include "platform/engine/core/AppServices.h"
#include "platform/ui/Localization.h"

namespace Quornix::Foundation::GameStart {

using VantrelLab::Nivorn::Client::SendAndWait;
using VantrelLab::Nivorn::Client::ServerAPI;

void ServerCheckStep::ProcessStep() {
    state = State::IN_PROGRESS;
    StartCoroutine(CheckServer());
}

Engine::Routine ServerCheckStep::CheckServer() {
    const auto reply =
        co_await SendAndWait({"[Start] ", "Server time"}, [] { return ServerAPI::Time().GetServerTime(); });
    if (reply.Ok()) {
        state = State::SUCCESS;
        co_return;
    }
    // No state is set on this path, so the step reports neither success nor failure while the
    // dialog is up.
    Engine::Log::Info("[Start] The backend is not reachable: only quitting is offered");
    // Run again after a connection loss while the dialog is up: one dialog, with fresh texts.
    ConfirmWindow::HideWindow();
    ConfirmWindow::ShowWindow(
        UI::Localization::Get(SERVICE_INFO), [] { Engine::AppServices::Current().Quit(); }, nullptr,
        UI::Localization::Get(BATTLE_EXIT));
}

}  // namespace Quornix::Foundation::GameStart
