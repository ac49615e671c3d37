#pragma once
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Transform.h"
#include "platform/ui/TweenRotation.h"
#include "platform/ui/UIEventHandler.h"

namespace Quornix::Foundation {

// Turns a model (a hero on a window) about its vertical axis while it is dragged; when the drag ends,
// the reset tween turns it back to the tween's end rotation.
class RotateOnDrag : public Engine::Component, public UI::UIEventHandler {
public:
    static constexpr float DegreesPerPixel = -0.5f;
    // Its own transform when absent.
    Engine::Ref<Engine::Transform> target;
    float speed = 1;
    Engine::Ref<UI::TweenRotation> reseter;

    void OnDrag(Engine::Vector2 delta) override;
    void OnDragEnd() override;

protected:
    void Awake() override;
    bool WantsFrameCalls() const override { return false; }

private:
    Engine::Transform* Turned() const;
    Engine::Ref<Engine::Transform> _mTrans;
};

}  // namespace Quornix::Foundation
