#pragma once
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"

namespace Quornix::UI {
class TweenPosition;
}

namespace Quornix::Foundation {

// A figure that walks across the loading screen from one scene point to another.
class LoadingCharacter : public Engine::Component {
public:
    Engine::Ref<UI::TweenPosition> tween;
    Engine::Ref<Engine::Transform> from;
    Engine::Ref<Engine::Transform> to;

    // Walks from `from` to `to` over `duration` seconds, from the start each time.
    void Init(float duration);

protected:
    bool WantsFrameCalls() const override { return false; }
};

}  // namespace Quornix::Foundation
