#include "foundation/start/ServerCheckStep.h"

#include "backend/client/ResponseHelper.h"
#include "backend/client/ServerAPI.h"
#include "foundation/start/BackendCall.h"
#include "foundation/windows/ConfirmWindow.h"
#include "platform/engine/AppServices.h"
#include "platform/ui/Localization.h"

namespace Quornix::Foundation::GameStart {

using VantrelLab::Nivorn::Client::ResponseHelper;
using VantrelLab::Nivorn::Client::ServerAPI;

void ServerCheckStep::ProcessStep() {
    state = State::IN_PROGRESS;
    StartCoroutine(CheckServer());
}

Engine::Routine ServerCheckStep::CheckServer() {
    auto handle = BackendCall::Try("Server time", [] { return ServerAPI::Time().GetServerTime(); });
    if (handle) co_await ResponseHelper::WaitUntilComplete(handle, BackendCall::kWaitMilliseconds);
    if (!BackendCall::Failed(handle)) {
        state = State::SUCCESS;
        co_return;
    }
    Engine::Log::Info("[Start] The backend is not reachable: only quitting is offered");
    // Run again after a connection loss while the dialog is up: one dialog, with fresh texts.
    ConfirmWindow::HideWindow();
    ConfirmWindow::ShowWindow(
        UI::Localization::Get(SERVICE_INFO), [] { Engine::AppServices::Current().Quit(); }, nullptr,
        UI::Localization::Get(BATTLE_EXIT));
}

}  // namespace Quornix::Foundation::GameStart
