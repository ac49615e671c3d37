#include "foundation/start/PrivacyPolicyStep.h"

#include "foundation/settings/PlayerPrefsController.h"
#include "foundation/windows/WindowManager.h"
#include "menu/TermsWindow.h"

namespace Quornix::Foundation {

void PrivacyPolicyStep::ProcessStep() {
    state = State::IN_PROGRESS;
    if (PlayerPrefsController::HasKey(PlayerPrefsController::ACCEPT_PRIVACY_POLICY)) {
        state = State::SUCCESS;
        return;
    }
    StartCoroutine(WaitForAccept());
}

Engine::Routine PrivacyPolicyStep::WaitForAccept() {
    // Run again after a connection loss: the window may still be up.
    auto* manager = WindowManager::Instance();
    auto* terms = manager ? manager->GetWindowByType<Menu::TermsWindow>() : nullptr;
    if (!terms || !terms->isShown) Menu::TermsWindow::ShowWindow();
    while (!PlayerPrefsController::HasKey(PlayerPrefsController::ACCEPT_PRIVACY_POLICY))
        co_await Engine::NextFrame{};
    state = State::SUCCESS;
}

}  // namespace Quornix::Foundation
