#pragma once
#include "platform/engine/core/Component.h"

namespace Quornix::Heroes {

// Lets a detached trail fade out, then destroys its object once.
class WaitBeforeDestroyPS : public Engine::Component {
public:
    float TimeBeforeDestroy = 1;

protected:
    void Update() override;

private:
    float timer = 0;
    bool destroyed = false;
};

}  // namespace Quornix::Heroes
