#pragma once
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Transform.h"

namespace Quornix::Heroes {

// Keeps its object on a target: its position, and its yaw under a fixed pitch or its whole rotation.
class FollowPosandRot : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> Target;
    // The target's yaw under a pitch of XRot.
    bool FolowRotete = true;
    // The target's whole rotation; wins when both are on.
    bool FolowFullRotete = true;
    float XRot = -35;

protected:
    // After the frame's movement, so the follower sits where its target ends the frame.
    void LateUpdate() override;
    // A pooled follower starts its next life without a target.
    void OnDisable() override { Target.Reset(); }
};

}  // namespace Quornix::Heroes
