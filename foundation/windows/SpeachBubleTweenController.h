#pragma once
#include <string>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"

namespace Quornix::UI {
class Label;
class TweenAlpha;
}  // namespace Quornix::UI

namespace Quornix::Foundation {

// A speech bubble of the hero store: fades a text in and out.
class SpeachBubleTweenController : public Engine::Component {
public:
    Engine::Ref<UI::Label> _label;
    Engine::Ref<UI::TweenAlpha> _speechAlphaOn;
    Engine::Ref<UI::TweenAlpha> _speechAlphaOff;

    void ShowText(const std::string& text);
    void Hide();
    void Stop();

protected:
    bool WantsFrameCalls() const override { return false; }
};

}  // namespace Quornix::Foundation
