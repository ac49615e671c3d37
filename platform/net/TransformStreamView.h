#pragma once
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/net/PayloadDecl.h"

namespace Quornix::Net {

// Streams its object's position and rotation from the view's controller (the master for room objects);
// the other clients take them as they arrive. Disabled, it still writes and reads its share of the view's
// stream, so that the components streaming after it keep their places, but a reader leaves the transform
// alone: a local move (a push seen at once) plays out until the stream is enabled again.
class TransformStreamView : public Engine::Component {
public:
    // Position and rotation, from the view's controller.
    static constexpr StreamDecl Stream{"transform", RpcSender::ViewOwnerOrMaster,
                                       RpcArg<Engine::Vector3>{}.Finite(),
                                       RpcArg<Engine::Quaternion>{}.Finite()};

    bool syncPosition = true;
    bool syncRotation = true;

    // Updates applied and updates read while paused, for tests and the trace.
    int Applied() const { return applied; }
    int SkippedWhilePaused() const { return skipped; }

protected:
    void Awake() override;
    bool WantsFrameCalls() const override { return false; }

private:
    void Take(const Engine::Vector3& position, const Engine::Quaternion& rotation);
    int applied = 0;
    int skipped = 0;
};

}  // namespace Quornix::Net
