#pragma once
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/physics/Rigidbody.h"

namespace Quornix::Battle {

// The crab's wreck: its pieces fly apart when it is first shown.
class KrabDestroyer : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::Rigidbody>> details;
    float explosionForceMin = 500;
    float explosionForceMax = 1800;
    float explosionRadius = 20;
    bool HasBurst() const { return burst; }

protected:
    void OnEnable() override;
    bool WantsFrameCalls() const override { return false; }

private:
    bool burst = false;
};

}  // namespace Quornix::Battle
