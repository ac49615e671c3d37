#pragma once
#include "platform/engine/core/Event.h"
#include "platform/services/MainThreadDelivery.h"

namespace Quornix::Services {

// The app going to the background and coming back, one per application. Listeners hear the change on
// the main thread at the start of the next frame, as the engine calls its pause handlers.
class AppLifecycle {
public:
    static AppLifecycle& Current();

    // Raised with true when the app is paused, false when it is resumed.
    Engine::Event<bool> OnApplicationPause;
    bool IsPaused() const { return paused; }

    // The platform's side (tests, the client's trace): a change to the current state does nothing.
    void Pause() { Set(true); }
    void Resume() { Set(false); }

private:
    void Set(bool value);

    MainThreadDelivery delivery;
    bool paused = false;
};

}  // namespace Quornix::Services
