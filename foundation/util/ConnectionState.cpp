/*
 * Keeps the latest look-up result per application, refreshed by a coroutine that asks once a
 * period. A look-up slower than the period makes the next Check return at once.
 */
#include "foundation/util/ConnectionState.h"

#include "foundation/start/StartupSettings.h"
#include "platform/engine/core/AppServices.h"
#include "platform/engine/core/Application.h"

namespace Quornix::Foundation {

ConnectionState& ConnectionState::Current() {
    return Engine::AppStatic<ConnectionState>::Get();
}

void ConnectionState::Check() {
    if (inFlight) return;
    inFlight = true;
    Engine::AppServices::Current().ResolveHostAsync(
        StartupSettings::Current().internetCheckHost, [](Engine::HostLookup outcome) {
            ConnectionState& state = Current();
            // Cleared before the event is raised, so a handler may call Check again.
            state.inFlight = false;
            state.available = outcome == Engine::HostLookup::Resolved;
            ++state.answers;
            state.OnCheckForPing.Invoke(state.available);
        });
}

void ConnectionWatcher::Start() {
    StartCoroutine(Watch());
}

Engine::Routine ConnectionWatcher::Watch() {
    while (true) {
        ConnectionState::Current().Check();
        // Real time keeps the checks going while game time is paused.
        co_await Engine::WaitForSecondsRealtime{kPeriod};
    }
}

}  // namespace Quornix::Foundation
