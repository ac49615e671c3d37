#pragma once
#include "platform/engine/core/Component.h"

namespace Quornix::Foundation {

// Turns the object about its vertical axis by a whole random number in [-angle, angle - 1] at its first
// frame, unless its parent is a random-prop place whose `rotate` is off. The first frame, not creation:
// a networked prop is parented to its place only after it has been created. A prop made for a place
// takes the turn its instantiation data sends instead, so that every client's copy stands alike.
class RandomRotation : public Engine::Component {
public:
    int angle = 180;

protected:
    void Start() override;
};

}  // namespace Quornix::Foundation
