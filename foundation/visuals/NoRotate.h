#pragma once
#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"

namespace Quornix::Foundation {

// Keeps the world rotation at none.
class NoRotate : public Engine::Component {
protected:
    void Update() override { transform()->SetRotation(Engine::Quat::Identity()); }
};

}  // namespace Quornix::Foundation
