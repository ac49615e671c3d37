#pragma once
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Routine.h"
#include "platform/engine/rendering/Camera.h"

namespace Quornix::Battle {

// The round's final shot: from the hero camera's last place to the rig's own place, then a slow slide
// back; onto the crab it also zooms in to a field of view of 25.
class KrabCameraMover : public Engine::Component {
public:
    Engine::Ref<Engine::Camera> finalCamera;
    // Seconds of the travel to the rig's place.
    float moveDuration = 2;
    float _cameraMoveBackSpeed = 0.1f;
    static constexpr float _finalFOV = 25;

    void MoveToEnemyBase(const Engine::Vector3& from) { Move(from, false); }
    void MoveToKrab(const Engine::Vector3& from) { Move(from, true); }
    bool IsMoving() const { return moving; }
    bool IsSlidingBack() const { return slidingBack; }
    bool IsZooming() const { return zoom; }

protected:
    bool WantsFrameCalls() const override { return false; }

private:
    void Move(const Engine::Vector3& from, bool zoomIn);
    static Engine::Routine Travel(Engine::Ref<KrabCameraMover> self, Engine::Vector3 from,
                                  Engine::Vector3 to);

    bool moving = false, slidingBack = false, zoom = false;
};

}  // namespace Quornix::Battle
