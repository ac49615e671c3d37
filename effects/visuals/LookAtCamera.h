#pragma once
#include "platform/engine/core/Component.h"

namespace Quornix::Engine {
class Camera;
}

namespace Quornix::Effects {

// Keeps an overhead element facing the main camera until the round has been decided.
class LookAtCamera : public Engine::Component {
protected:
    void Start() override;
    void Update() override;

private:
    Engine::Ref<Engine::Camera> _camera;
};

}  // namespace Quornix::Effects
