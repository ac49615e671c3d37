#pragma once
#include "platform/engine/core/Component.h"

namespace Quornix::Net {
class NetworkStream;
struct MessageInfo;
}  // namespace Quornix::Net

namespace Quornix::Heroes {

// Only the shooter's copy of a projectile moves; the other copies take its place and turn from the state
// stream, so that they show the explosion and the electric lines where the projectile is.
class ProjectileTransformView : public Engine::Component {
protected:
    void Awake() override;
    bool WantsFrameCalls() const override { return false; }

private:
    void Serialize(Net::NetworkStream& stream, const Net::MessageInfo& info);
};

}  // namespace Quornix::Heroes
