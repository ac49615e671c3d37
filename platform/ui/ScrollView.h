#pragma once
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"

namespace Quornix::UI {

class Panel;

// Scrolls its content by moving itself against its clipping panel's offset, so the region stays put.
class ScrollView : public Engine::Component {
public:
    Engine::Event<> onDragFinished;

    // The clipping panel on this object; none when the object has no panel.
    Panel* GetPanel() const;
    // Moves the content by `delta` in local units.
    void MoveRelative(const Engine::Vector3& delta);
    // Back to the place the view had when it was created.
    void ResetPosition();
    void DragFinished() { onDragFinished.Invoke(); }

protected:
    void Awake() override;
    bool WantsFrameCalls() const override { return false; }

private:
    Engine::Vector3 startPosition{0};
};

}  // namespace Quornix::UI
