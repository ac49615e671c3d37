#pragma once
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Transform.h"

namespace Quornix::Heroes {

// Head blend-shape weight of a skin.
enum class HeadSize : std::uint8_t { NormalHead = 0, NoHead = 100 };

// The anchor points of a skin that weapons, effects and cameras attach to.
class BodyFixedPoints : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> head, body, leftHandBone, rightHandBone;
    // The skin mesh's head blend shape (shape 0); the render stand-in has no blend shapes of its own.
    float headBlendWeight = 0;

protected:
    bool WantsFrameCalls() const override { return false; }
};

}  // namespace Quornix::Heroes
