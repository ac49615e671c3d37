#pragma once
#include "foundation/start/CoroutineTicker.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Routine.h"
#include "platform/engine/core/Time.h"

namespace Quornix::Foundation {

// Base of every on-screen countdown: counts `timeTillEnd` seconds of game time down once a frame, calls
// the tick hook once per update period and the end hook when the time is used up. T is the type shown.
// The countdown runs on the routine host, so it goes on while the timer's object is hidden.
template <class T>
class Timer : public Engine::Component {
public:
    Engine::Event<> OnEndTimer;
    float timeTillEnd = 0;
    T maxVisualValue{};
    float updatePeriod = 1;

    virtual void Init(float timeTillEnd_, float updatePeriod_) {
        timeTillEnd = timeTillEnd_;
        updatePeriod = updatePeriod_;
    }

    // Does not stop a countdown that runs already; callers begin a timer that is not running.
    virtual void Begin() {
        gameObject()->SetActive(true);
        if (Engine::Component* host = CountdownHost()) {
            _thisCoroutine = host->StartCoroutine(TimerTick(Engine::Ref<Timer>(this)));
        } else {
            Engine::Log::Warning("[Timer] No routine host; the countdown of '" + Name() +
                                 "' runs on its own object");
            _thisCoroutine = StartCoroutine(TimerTick(Engine::Ref<Timer>(this)));
        }
    }

    // Ends the countdown without the end hook; the time left and the visibility stay.
    virtual void StopTimer() {
        Engine::Component* host = CountdownHost();
        if (_thisCoroutine && host)
            host->StopCoroutine(_thisCoroutine);
        else
            StopAllCoroutines();
        // A stopped countdown may begin again.
        _isRunning = false;
    }

    virtual void SetVisualValue(T /*value*/) {}
    bool IsRunning() const { return _isRunning; }
    void SetTimerVisible(bool isVisible) {
        if (_isRunning) gameObject()->SetActive(isVisible);
    }

protected:
    // The component the countdown runs on: the long-lived routine host unless a timer names another.
    virtual Engine::Component* CountdownHost() const { return CoroutineTicker::Instance(); }
    virtual void TickTimerAction() {}
    virtual void EndTimer() { OnEndTimer.Invoke(); }
    bool WantsFrameCalls() const override { return false; }

private:
    // The timer may be destroyed while its countdown runs on the host: the routine then just ends.
    static Engine::Routine TimerTick(Engine::Ref<Timer> self) {
        if (!self) co_return;
        self->_isRunning = true;
        self->SetVisualValue(self->maxVisualValue);
        double accumulated = 0;
        while (self) {
            if (self->timeTillEnd <= 0) {
                self->EndTimer();
                if (self) self->_isRunning = false;
                co_return;
            }
            const double dt = Engine::Time::DeltaTime();
            self->timeTillEnd -= static_cast<float>(dt);
            accumulated += dt;
            if (accumulated >= self->updatePeriod) {
                accumulated = 0;
                self->TickTimerAction();
            }
            co_await Engine::NextFrame{};
        }
    }

    Engine::RoutineHandle _thisCoroutine;
    bool _isRunning = false;
};

}  // namespace Quornix::Foundation
