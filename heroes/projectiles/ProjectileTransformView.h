#pragma once
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/net/PayloadDecl.h"

namespace Quornix::Heroes {

// Only the shooter's copy of a projectile moves; the other copies take its place and turn from the state
// stream, so that they show the explosion and the electric lines where the projectile is.
class ProjectileTransformView : public Engine::Component {
public:
    // The shooter's place and turn of the projectile.
    static constexpr Net::StreamDecl Stream{
        "projectile", Net::RpcSender::ViewOwnerOrMaster, Net::RpcArg<Engine::Vector3>{}.Finite(),
        Net::RpcArg<Engine::Quaternion>{}.Finite().Known(&Net::IsTurn, "is no rotation")};

protected:
    void Awake() override;
    bool WantsFrameCalls() const override { return false; }
};

}  // namespace Quornix::Heroes
