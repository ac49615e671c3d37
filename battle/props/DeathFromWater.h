#pragma once
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Lifetime.h"

namespace Quornix::Engine {
class Collider;
}

namespace Quornix::Battle {

class CameraResurrection;

// Water that drowns the heroes that fall in. Each hero drowns on its owner's client, which tells the
// others through the death call; a player's own interface learns that the death was the water's.
class DeathFromWater : public Engine::Component {
protected:
    // The first frame: the frame loop calls it.
    void Start() override;
    void OnTriggerEnter(Engine::Collider* other) override;

private:
    Engine::Ref<CameraResurrection> _cameraResurrection;
};

}  // namespace Quornix::Battle
