#pragma once
#include <string>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/ui/Label.h"
#include "platform/ui/TweenAlpha.h"
#include "platform/ui/TweenScale.h"

namespace Quornix::Store {

// The toast over the chest window that says how many minutes an advert saved.
class SpeedUpInfoController : public Engine::Component {
public:
    Engine::Ref<UI::Label> _label;
    Engine::Ref<UI::TweenScale> _tweenScale;
    Engine::Ref<UI::TweenAlpha> _tweenAlpha;

    void ShowText(const std::string& text);
    // Fades the toast out; bound in the scene to the end of the scale tween.
    void StartAlpha();
    int Shown() const { return shown; }

protected:
    bool WantsFrameCalls() const override { return false; }

private:
    int shown = 0;
};

}  // namespace Quornix::Store
