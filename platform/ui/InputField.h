#pragma once
#include <string>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Object.h"
#include "platform/ui/UIEventHandler.h"

namespace Quornix::UI {

class Label;

// A one-line text input. Typing is injected as text; the label mirrors the value.
class InputField : public Engine::Component, public UIEventHandler {
public:
    // Longest value in characters (UTF-8 code points); 0: no limit.
    int characterLimit = 0;
    Engine::Ref<Label> label;
    Engine::Event<> onChange;
    Engine::Event<> onSubmit;

    const std::string& Value() const { return value; }
    // Replaces the value (cut to the limit) and raises onChange when it changed.
    void SetValue(const std::string& text);
    // Appends typed text at the end.
    void Insert(const std::string& text);
    void Submit() { onSubmit.Invoke(); }
    bool IsSelected() const { return selected; }
    void SetSelected(bool v) { selected = v; }

    void OnClick() override { selected = true; }

protected:
    bool WantsFrameCalls() const override { return false; }

private:
    std::string value;
    bool selected = false;
};

}  // namespace Quornix::UI
