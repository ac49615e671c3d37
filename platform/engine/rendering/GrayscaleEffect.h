#pragma once
#include "platform/engine/core/Component.h"

namespace Quornix::Engine {

// A camera's image effect that draws its picture in gray scale; on while the component is enabled.
class GrayscaleEffect final : public Component {
public:
    // How far the gray reaches (1: fully gray).
    float rampOffset = 1;

protected:
    bool WantsFrameCalls() const override { return false; }
};

}  // namespace Quornix::Engine
