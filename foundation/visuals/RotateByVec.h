#pragma once
#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Math.h"

namespace Quornix::Foundation {

// Turns by a fixed number of degrees per frame about its own axes (not scaled by time).
class RotateByVec : public Engine::Component {
public:
    Engine::Vector3 vec{0};

protected:
    void Update() override { transform()->Rotate(vec); }
};

}  // namespace Quornix::Foundation
