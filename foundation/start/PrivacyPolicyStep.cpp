/*
 * Succeeds at once when the acceptance key is stored; otherwise a coroutine opens the terms window
 * and polls for the key once a frame.
 */
#include "foundation/start/PrivacyPolicyStep.h"

#include "foundation/settings/PlayerPrefsController.h"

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
    if (showTermsWindow) showTermsWindow();
    // Only the key's presence counts, not its value.
    while (!PlayerPrefsController::HasKey(PlayerPrefsController::ACCEPT_PRIVACY_POLICY))
        co_await Engine::NextFrame{};
    state = State::SUCCESS;
}

}  // namespace Quornix::Foundation
