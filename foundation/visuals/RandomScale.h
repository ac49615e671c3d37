#pragma once
#include "platform/engine/core/Component.h"

namespace Quornix::Foundation {

// A random uniform size from `minSize` to `maxSize` on creation.
class RandomScale : public Engine::Component {
public:
    float minSize = 0.8f, maxSize = 1.2f;

protected:
    void Awake() override;
    bool WantsFrameCalls() const override { return false; }
};

}  // namespace Quornix::Foundation
