#pragma once
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Object.h"
#include "platform/ui/UIEventHandler.h"

namespace Quornix::UI {

class Widget;

// A check box: a click flips its value; toggles of one non-zero group on a scene act as radio buttons.
class Toggle : public Engine::Component, public UIEventHandler {
public:
    int group = 0;
    // A toggle of a group can be switched off by a click only when this is set.
    bool optionCanBeNone = false;
    // Shown (alpha 1) while the value is true, hidden (alpha 0) while false.
    Engine::Ref<Widget> activeSprite;
    Engine::Event<bool> onChange;

    bool Value() const { return value; }
    // Sets the value and raises onChange when it changed; switching one of a group on switches the others
    // off.
    void Set(bool state);
    bool IsEnabled() const { return isEnabled; }
    void SetInteractable(bool v) { isEnabled = v; }

    void OnClick() override;

protected:
    void Awake() override;
    bool WantsFrameCalls() const override { return false; }

private:
    void Apply();
    bool value = false;
    bool isEnabled = true;
};

}  // namespace Quornix::UI
