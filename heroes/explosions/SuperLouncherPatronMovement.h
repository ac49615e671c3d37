#pragma once
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"

namespace Quornix::Heroes {

// Keeps a launcher shell pointing along its flight.
class SuperLouncherPatronMovement : public Engine::Component {
protected:
    void Awake() override;
    void Update() override;

private:
    Engine::Vector3 previous{0};
};

}  // namespace Quornix::Heroes
