#pragma once
#include <string>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Lifetime.h"

namespace Quornix::Battle {

// Keeps a container on a moving part: every frame the container goes where the part is.
class TrachContainerController : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> _t1;
    Engine::Ref<Engine::Transform> _container;
    // By object name, found at the first frame when no transform is set (map data names them).
    std::string followName, containerName;

protected:
    void Start() override;
    void Update() override;
};

}  // namespace Quornix::Battle
