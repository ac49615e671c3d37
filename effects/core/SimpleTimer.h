#pragma once

namespace Quornix::Effects::Core {

// Gathers time and reports when more than its time-to-call has gathered (strictly greater).
class SimpleTimer {
public:
    SimpleTimer() = default;
    explicit SimpleTimer(float timeToCall) : timeToCall(timeToCall) {}

    float TimeToCall() const { return timeToCall; }
    void SetTimeToCall(float value) { timeToCall = value; }
    float PassedTime() const { return passedTime; }

    void UpdateTime(float deltaTime) { passedTime += deltaTime; }
    bool IsCalling() const { return passedTime > timeToCall; }
    void Reset() { passedTime = 0; }

private:
    float timeToCall = 0;
    float passedTime = 0;
};

}  // namespace Quornix::Effects::Core
