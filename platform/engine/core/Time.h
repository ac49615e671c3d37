#pragma once
#include <chrono>
#include <cstdint>

#include "platform/engine/core/FixedStepClock.h"

namespace Quornix::Engine {

// One application's clocks. Scaled time stops at time scale 0; unscaled and real time go on.
class TimeState {
public:
    static constexpr double FixedDeltaTime = FixedStepClock::StepSeconds;
    static constexpr double MaximumDeltaTime = 1.0 / 3.0;
    static constexpr int MaxFixedStepsPerFrame = FixedStepClock::MaxStepsPerFrame;

    double deltaTime = 0;
    double unscaledDeltaTime = 0;
    double time = 0;
    double unscaledTime = 0;
    double realtimeSinceStartup = 0;
    double fixedTime = 0;
    double timeScale = 1;
    double smoothDeltaTime = 0;
    std::int64_t frameCount = 0;
    bool inFixedStep = false;
    FixedStepClock fixedSteps;
};

// Reads of the current application's clocks.
struct Time {
    static double DeltaTime();
    static double UnscaledDeltaTime();
    static double FixedDeltaTime() { return TimeState::FixedDeltaTime; }
    static double SinceStart();
    static double UnscaledSinceStart();
    static double Realtime();
    static double TimeScale();
    static void SetTimeScale(double scale);
    static double SmoothDeltaTime();
    static std::int64_t FrameCount();
};

// The wall clock, injectable so that "real time" is testable.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::chrono::system_clock::time_point UtcNow() const = 0;
    virtual int LocalOffsetMinutes() const = 0;
    std::chrono::system_clock::time_point LocalNow() const {
        return UtcNow() + std::chrono::minutes(LocalOffsetMinutes());
    }
    // Milliseconds since the unix epoch.
    std::int64_t UnixMilliseconds() const;
    // 100-nanosecond ticks since 0001-01-01, as the engine's date type counts them.
    std::int64_t Ticks() const;
    // Called by the frame loop with each frame's unscaled seconds.
    virtual void Advance(double /*seconds*/) {}
};

class ManualClock final : public Clock {
public:
    ManualClock(std::chrono::system_clock::time_point start, int offsetMinutes)
        : now(start), offset(offsetMinutes) {}
    std::chrono::system_clock::time_point UtcNow() const override { return now; }
    int LocalOffsetMinutes() const override { return offset; }
    void Advance(double seconds) override;
    void Set(std::chrono::system_clock::time_point t) { now = t; }
    void SetOffsetMinutes(int m) { offset = m; }

private:
    std::chrono::system_clock::time_point now;
    int offset;
};

class SystemClock final : public Clock {
public:
    std::chrono::system_clock::time_point UtcNow() const override { return std::chrono::system_clock::now(); }
    int LocalOffsetMinutes() const override;
};

}  // namespace Quornix::Engine
