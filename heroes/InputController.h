#pragma once
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/ui/Joystick.h"

namespace Quornix::Heroes {

// The floating movement joystick: a touch becomes two axes in [-1, 1].
class JoystickController : public Engine::Component, public UI::TouchTarget {
public:
    static constexpr float WIDTH = 41;
    static constexpr float SqrRadius = WIDTH * WIDTH;
    static constexpr float DragThreshold = 10;
    float uiHeight = 480;
    float uiWidth = 480.0f * 1920 / 1080;
    int screenWidth = 1920, screenHeight = 1080;

    float AxisX = 0, AxisY = 0;
    bool IsDrag = false;
    bool hintAnimation = false;

    void OnTouchPress(bool pressed, const Engine::Vector2& position) override;
    void OnTouchDrag(const Engine::Vector2& position) override;
    void SetControl(bool value);
    bool CanControl() const { return canControl; }
    Engine::Vector2 Knob() const { return knob; }
    Engine::Vector2 BackgroundLocalPosition() const { return backgroundLocal; }

protected:
    bool WantsFrameCalls() const override { return false; }

private:
    void Rest();
    bool canControl = true;
    Engine::Vector2 backgroundScreen{0};
    Engine::Vector2 backgroundLocal{0};
    Engine::Vector2 knob{0};
};

// The rotation touch pad over the rest of the screen: finger drags become a per-frame rotation.
class TouchpadController : public Engine::Component, public UI::TouchTarget {
public:
    static constexpr float DragThreshold = 10;
    float RotateX = 0, RotateY = 0;
    bool IsRotate = false;

    void OnTouchPress(bool pressed, const Engine::Vector2& position) override;
    void OnTouchDrag(const Engine::Vector2& position) override;
    void SetControl(bool value);

protected:
    // Each drag step is seen by exactly one frame.
    void LateUpdate() override {
        RotateX = 0;
        RotateY = 0;
    }

private:
    void Clear() {
        dragging = false;
        IsRotate = false;
        RotateX = RotateY = 0;
    }
    bool dragging = false;
    bool canControl = true;
    Engine::Vector2 previous{0};
};

// The scene singleton through which the hero, the HUD and the tutorial read and switch both controls.
class InputController : public Engine::Component {
public:
    static InputController* Instance();

    Engine::Ref<TouchpadController> touchpad;
    Engine::Ref<JoystickController> joystick;

    float AxisX() const { return joystick ? joystick->AxisX : 0; }
    float AxisY() const { return joystick ? joystick->AxisY : 0; }
    bool IsDrag() const { return joystick && joystick->IsDrag; }
    float RotateX() const { return touchpad ? touchpad->RotateX : 0; }
    float RotateY() const { return touchpad ? touchpad->RotateY : 0; }
    bool IsRotate() const { return touchpad && touchpad->IsRotate; }
    bool IsShown() const { return shown; }

    void SetControl(bool value);
    void SetActive(bool value);
    void RotateJoystick(bool value) {
        if (joystick) joystick->hintAnimation = value;
    }

    // A battle screen's controls: the router, the joystick and the touch pad on one object.
    static InputController* Create(Engine::Transform* parent = nullptr);

protected:
    void Awake() override;
    void OnDestroy() override;
    bool WantsFrameCalls() const override { return false; }

private:
    bool shown = true;
};

}  // namespace Quornix::Heroes
