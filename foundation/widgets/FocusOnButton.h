#pragma once
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"

namespace Quornix::UI {
class Label;
class Sprite;
}  // namespace Quornix::UI

namespace Quornix::Foundation {

// The focus mark of a category button: an underline and a white label while focused.
class FocusOnButton : public Engine::Component {
public:
    // "#69ab9c"
    static constexpr Engine::Color UnfocusedLabelColor = {0x69 / 255.0f, 0xab / 255.0f, 0x9c / 255.0f, 1};

    Engine::Ref<UI::Sprite> _bottom;
    Engine::Ref<UI::Label> _label;

    void Focus(bool focus);

protected:
    bool WantsFrameCalls() const override { return false; }
};

}  // namespace Quornix::Foundation
