#pragma once
#include <map>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"

namespace Quornix::UI {

// A widget that takes touches from the on-screen controls' router, in screen pixels.
class TouchTarget {
public:
    virtual ~TouchTarget() = default;
    virtual void OnTouchPress(bool pressed, const Engine::Vector2& position) = 0;
    virtual void OnTouchDrag(const Engine::Vector2& position) = 0;
};

// The battle screen's touch router, fed by the engine's input at the start of every frame: a finger
// that goes down on the left part of the screen drives the joystick until it lifts, any other finger
// drives the touch pad. Positions are screen pixels, (0, 0) bottom left.
class Joystick : public Engine::Component {
public:
    int screenWidth = 1920;
    int screenHeight = 1080;
    // Share of the screen's width, from the left, where a new touch belongs to the joystick.
    float joystickShare = 0.4f;
    TouchTarget* joystick = nullptr;
    TouchTarget* touchpad = nullptr;

    // Routes one touch (the frame hook calls it for every touch of the frame).
    void Route(int fingerId, int phase, const Engine::Vector2& position);

protected:
    void OnEnable() override;
    void OnDisable() override;
    bool WantsFrameCalls() const override { return false; }

private:
    void Poll();
    std::map<int, TouchTarget*> fingers;
    int hook = 0;
};

}  // namespace Quornix::UI
