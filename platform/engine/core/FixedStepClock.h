#pragma once

namespace Quornix::Engine {

// The frame loop's fixed steps. Each frame adds its scaled seconds and runs as many whole steps as are due,
// at most MaxStepsPerFrame; the rest carries to the next frame. A frame that reaches the cap keeps at most
// one step of its backlog, so one slow frame cannot make every frame after it slow too.
class FixedStepClock {
public:
    static constexpr double StepSeconds = 0.02;
    static constexpr int MaxStepsPerFrame = 8;

    // Adds one frame's seconds and returns how many fixed steps fall in it. Negative seconds and NaN add
    // nothing (they would otherwise hold back or stop the steps for good); an infinite frame reaches the cap.
    int Advance(double seconds);
    // Seconds carried to the next frame.
    double Carried() const { return carried; }

private:
    double carried = 0;
};

}  // namespace Quornix::Engine
