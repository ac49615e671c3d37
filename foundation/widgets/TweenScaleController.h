#pragma once
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"

namespace Quornix::UI {
class TweenScale;
}

namespace Quornix::Foundation {

// A pair of scale tweens: one to show, one to hide.
class TweenScaleController : public Engine::Component {
public:
    Engine::Ref<UI::TweenScale> scaleShowOn;
    Engine::Ref<UI::TweenScale> scaleHideOn;

    void Reset();
    void ShowOn();

protected:
    bool WantsFrameCalls() const override { return false; }
};

}  // namespace Quornix::Foundation
