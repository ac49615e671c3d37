/*
 * Initialises the game services and starts one sign-in, whose callback ends the step with SUCCESS
 * whether or not the player was signed in, so a failed sign-in does not hold up the start.
 */
#include "foundation/start/GoogleAuthStep.h"

#include "platform/engine/core/Log.h"
#include "platform/services/GameServices.h"

namespace Quornix::Foundation {

void GoogleAuthStep::ProcessStep() {
    state = State::IN_PROGRESS;
    // Once sign-in has been started, a re-armed step does not initialise or authenticate again.
    if (_startSign) return;
    auto& services = Services::GameServices::Current();
    services.Initialize(Services::GameServicesConfiguration{.debugLog = true});
    Engine::Log::Info("[GoogleAuth] Game services initialised");
    Engine::Log::Info("[GoogleAuth] Sign-in started");
    // The answer may come after the step is destroyed; the reference then yields null and no state
    // is written.
    Engine::Ref<GoogleAuthStep> self(this);
    services.Authenticate([self](bool success, const std::string& message) {
        auto& current = Services::GameServices::Current();
        const std::string authenticated = current.IsAuthenticated() ? "True" : "False";
        if (success) {
            // The player id is personal data: the log says whether there is one, never its value.
            Engine::Log::Info("[GoogleAuth] Sign-in succeeded: " + current.UserName() + ", id " +
                              (current.UserId().empty() ? "none" : "<redacted>") + ", authenticated " +
                              authenticated);
        } else {
            Engine::Log::Info("[GoogleAuth] Sign-in failed: " + message + ", authenticated " + authenticated);
        }
        if (GoogleAuthStep* step = self.Get()) step->state = State::SUCCESS;
    });
    _startSign = true;
}

}  // namespace Quornix::Foundation
