/*
 * Turns touches into two kinds of input, the joystick's pair of axes and the touch pad's rotation,
 * and keeps both behind one scene object that other code can look up. Both handlers work from a
 * point stored on press: the joystick measures each drag from the press itself, the pad from the
 * previous position. Taking control away also clears the current input, so no axis or rotation
 * stays stuck.
 */
#include "heroes/InputController.h"

#include <cmath>

#include "foundation/settings/RuntimeValues.h"
#include "foundation/util/SceneInstance.h"
#include "platform/engine/core/GameObject.h"

namespace Quornix::Heroes {

void JoystickController::Rest() {
    AxisX = AxisY = 0;
    IsDrag = false;
    knob = {0, 0};
    backgroundLocal = {0, 0};
}

void JoystickController::OnTouchPress(bool pressed, const Engine::Vector2& position) {
    if (!pressed || !canControl) {
        Rest();
        return;
    }
    const float w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
    // Moves the origin to the screen centre and scales to UI units: at the default sizes a press
    // at (1440, 270) gives about (213.3, -120).
    backgroundLocal = {uiWidth * (position.x - w / 2) / w, uiHeight * (position.y - h / 2) / h};
    backgroundScreen = position;
    OnTouchDrag(position);
}

void JoystickController::OnTouchDrag(const Engine::Vector2& position) {
    if (!canControl) return;
    const Engine::Vector2 v = position - backgroundScreen;
    // Squared length, so DragThreshold 10 means about 3.2 units. Within 41 units the knob follows
    // the finger; beyond that the offset is shortened to the rim: v = (82, 0) gives a ratio of
    // 0.25, a factor of 0.5, a knob at 41 and AxisX = 1.
    const float s = v.x * v.x + v.y * v.y;
    // A touch right at the centre would divide by zero; the knob stays there.
    knob = s <= 0 ? Engine::Vector2{0, 0} : (SqrRadius / s > 1 ? v : v * std::sqrt(SqrRadius / s));
    AxisX = knob.x / WIDTH;
    AxisY = knob.y / WIDTH;
    IsDrag = s > DragThreshold;
}

void JoystickController::SetControl(bool value) {
    canControl = value;
    if (!value) Rest();
}

void TouchpadController::OnTouchPress(bool pressed, const Engine::Vector2& position) {
    if (!pressed) {
        Clear();
        return;
    }
    if (!canControl) return;
    dragging = true;
    previous = position;
}

void TouchpadController::OnTouchDrag(const Engine::Vector2& position) {
    if (!canControl || !dragging) return;
    const Engine::Vector2 d = position - previous;
    if (d.x * d.x + d.y * d.y > DragThreshold) {
        const float sensitivity = Foundation::RuntimeValues::Settings().ControlSensitivity;
        IsRotate = true;
        RotateX = d.x * sensitivity;
        RotateY = d.y * sensitivity;
    } else {
        IsRotate = false;
        RotateX = RotateY = 0;
    }
    // Stored for steps under the threshold too, so each step is judged alone: (3, 1) squares to
    // 10, which is not above it, and gives no rotation.
    previous = position;
}

void TouchpadController::SetControl(bool value) {
    canControl = value;
    if (!value) Clear();
}

InputController* InputController::Instance() {
    return Foundation::GetInstance<InputController>();
}

void InputController::Awake() {
    Foundation::SetInstance<InputController>(this);
}

void InputController::OnDestroy() {
    Foundation::ClearInstance<InputController>(this);
}

void InputController::SetControl(bool value) {
    if (joystick) joystick->SetControl(value);
    if (touchpad) touchpad->SetControl(value);
}

// Showing the controls also gives control back, even after an earlier SetControl(false).
void InputController::SetActive(bool value) {
    shown = value;
    if (auto* router = GetComponent<UI::Joystick>()) router->SetEnabled(value);
    SetControl(value);
}

InputController* InputController::Create(Engine::Transform* parent) {
    InputController* out = nullptr;
    Engine::GameObject::Build(
        "InputController",
        [&](Engine::GameObject& g) {
            auto* stick = g.AddComponent<JoystickController>();
            auto* pad = g.AddComponent<TouchpadController>();
            auto* router = g.AddComponent<UI::Joystick>();
            router->joystick = stick;
            router->touchpad = pad;
            out = g.AddComponent<InputController>();
            out->joystick.Reset(stick);
            out->touchpad.Reset(pad);
        },
        parent);
    return out;
}

}  // namespace Quornix::Heroes
