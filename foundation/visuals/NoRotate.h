#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace Quornix::Foundation {

// Keeps the world rotation at none.
class NoRotate : public Engine::Component {
protected:
    void Update() override { transform()->SetRotation(Engine::Quat::Identity()); }
};

}  // namespace Quornix::Foundation
