#pragma once
#include <string>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"

namespace Quornix::UI {
class Button;
class Label;
}  // namespace Quornix::UI

namespace Quornix::UIScripts {

// A two-state button: each state has its four button colours and a localized label text.
// The button's click flips the state.
class ButtonToggleColors : public Engine::Component {
public:
    Engine::Ref<UI::Button> ButtonTarget;
    std::string LOCALIZATION_KEY_ON;
    std::string LOCALIZATION_KEY_OFF;
    Engine::Color OnNormal, OnHover, OnPressed, OnDisabled;
    Engine::Color OffNormal, OffHover, OffPressed, OffDisabled;
    Engine::Ref<UI::Label> toggleLabel;
    Engine::Event<bool> ClickToggleButtonEvent;

    bool IsOnState() const { return _isOnState; }
    // Sets the state and its look without the event.
    void SetToggleState(bool isOnState);
    // Flips the state, applies its look and raises the event with the new state.
    void ToggleColor();
    void OnClickToggleButton(bool isToggleToPrev) { ClickToggleButtonEvent.Invoke(isToggleToPrev); }

protected:
    void Awake() override;
    void OnDestroy() override;
    bool WantsFrameCalls() const override { return false; }

private:
    void ApplyLook();
    bool _isOnState = true;
    int clickHandler = 0;
};

}  // namespace Quornix::UIScripts
