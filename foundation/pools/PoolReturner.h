#pragma once
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Routine.h"

namespace Quornix::Foundation {

// Hands its object back to the pool `time` seconds of game time after each activation.
class PoolReturner : public Engine::Component {
public:
    float time = 5;

protected:
    void OnEnable() override;
    bool WantsFrameCalls() const override { return false; }

private:
    Engine::Routine ReturnLater();
};

}  // namespace Quornix::Foundation
