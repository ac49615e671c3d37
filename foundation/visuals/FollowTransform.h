#pragma once
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Transform.h"

namespace Quornix::Foundation {

// Follows a target with an offset once `TimeDelay` seconds have passed.
class FollowTransform : public Engine::Component {
public:
    Engine::Vector3 Offset{0};
    Engine::Ref<Engine::Transform> Target;
    float TimeDelay = 0;

protected:
    void Update() override;

private:
    float _timerDelay = 0;
};

}  // namespace Quornix::Foundation
