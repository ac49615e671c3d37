#pragma once
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Routine.h"

namespace Quornix::Battle {

// Moves the map camera away from the place of death while the respawn delay runs.
class CameraResurrection : public Engine::Component {
public:
    float duration = 2;
    float height = 7;
    float cameraMoveBackSpeed = 5;

    // Rises above the target and looks at it; a second call while the rise runs is ignored.
    void MoveCameraWhenWaterDeath(Engine::Transform* camera, const Engine::Vector3& target);
    // Slides backwards along the camera's forward direction, a fixed step a frame.
    void MoveCameraWhenDeath(Engine::Transform* camera);
    bool IsRunning() const { return _isRunning; }

protected:
    bool WantsFrameCalls() const override { return false; }

private:
    Engine::Routine Rise(Engine::Ref<Engine::Transform> camera, Engine::Vector3 target);
    Engine::Routine SlideBack(Engine::Ref<Engine::Transform> camera);
    bool _isRunning = false;
    double _startTime = 0;
};

}  // namespace Quornix::Battle
