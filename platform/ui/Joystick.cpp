/*
 * Polls the frame's touches through a hook held while enabled and passes each to the target its
 * finger was given on going down. The finger map carries that choice between frames.
 */
#include "platform/ui/Joystick.h"

#include "platform/engine/core/Application.h"
#include "platform/engine/input/Input.h"

namespace Quornix::UI {

void Joystick::OnEnable() {
    hook = Engine::Application::Require().AddHook(Engine::Application::Phase::FrameStart, [this] { Poll(); });
}

void Joystick::OnDisable() {
    if (hook) Engine::Application::Require().RemoveHook(hook);
    hook = 0;
    // Fingers still down are released here, as no later poll would do it; the position is just a
    // placeholder.
    for (auto& [finger, target] : fingers)
        if (target) target->OnTouchPress(false, {0, 0});
    fingers.clear();
}

void Joystick::Poll() {
    for (const Engine::Touch& touch : Engine::Input::Current().Touches())
        Route(touch.fingerId, static_cast<int>(touch.phase), touch.position);
}

void Joystick::Route(int fingerId, int phase, const Engine::Vector2& position) {
    const auto kind = static_cast<Engine::TouchPhase>(phase);
    if (kind == Engine::TouchPhase::Began) {
        // At the defaults the border is 0.4 * 1920 = 768: a touch at x 700 goes to the joystick,
        // one at 800 to the touchpad.
        TouchTarget* target =
            position.x < joystickShare * static_cast<float>(screenWidth) ? joystick : touchpad;
        fingers[fingerId] = target;
        if (target) target->OnTouchPress(true, position);
        return;
    }
    auto it = fingers.find(fingerId);
    if (it == fingers.end()) return;
    TouchTarget* target = it->second;
    if (kind == Engine::TouchPhase::Moved || kind == Engine::TouchPhase::Stationary) {
        if (target) target->OnTouchDrag(position);
    } else {
        // Forgotten before the call, so a target that disables this component in its handler is
        // not released twice.
        fingers.erase(it);
        if (target) target->OnTouchPress(false, position);
    }
}

}  // namespace Quornix::UI
