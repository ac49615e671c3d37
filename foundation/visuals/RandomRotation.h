#pragma once
#include "platform/engine/Component.h"

namespace Quornix::Foundation {

// Turns the object about its vertical axis by a whole random number in [-angle, angle - 1] on creation.
class RandomRotation : public Engine::Component {
public:
    int angle = 180;
    // False when the parent is a room-seeded random prop that must not turn.
    bool allowed = true;

protected:
    void Awake() override;
    bool WantsFrameCalls() const override { return false; }
};

}  // namespace Quornix::Foundation
