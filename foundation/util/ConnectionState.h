#pragma once
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Routine.h"

namespace Quornix::Foundation {

// What the last internet check found, kept for the frame loop to read without blocking. At most one
// host look-up is in flight: a check asked for while one runs waits for that one's answer.
class ConnectionState {
public:
    static ConnectionState& Current();

    // Raised with each answer, about once a second while a watcher runs.
    Engine::Event<bool> OnCheckForPing;

    // The last answer; false before the first.
    bool IsInternetConnectionAvailable() const { return available; }
    bool IsChecking() const { return inFlight; }
    int Answers() const { return answers; }
    // Starts a look-up of the internet-check host unless one is in flight.
    void Check();

private:
    bool available = false;
    bool inFlight = false;
    int answers = 0;
};

// Checks the connection once a second of real time while its object lives.
class ConnectionWatcher : public Engine::Component {
public:
    static constexpr float kPeriod = 1;

protected:
    void Start() override;

private:
    Engine::Routine Watch();
};

}  // namespace Quornix::Foundation
