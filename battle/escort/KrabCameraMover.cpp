/*
 * Moves the final camera's rig from a given point to its own place, then slides the camera back
 * for as long as the rig is active. Move sets up the shot and Travel runs both phases, one step
 * per frame.
 */
#include "battle/escort/KrabCameraMover.h"

#include "battle/escort/FinaleSupport.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Time.h"

namespace Quornix::Battle {

using Finale::FrameTime;
using Finale::PlayAt;

void KrabCameraMover::Move(const Engine::Vector3& from, bool zoomIn) {
    Engine::Transform* rig = transform();
    rig->SetParent(nullptr, true);
    // The rig's own place is the target, so it must be read before the rig is put at the starting
    // point.
    const Engine::Vector3 to = rig->Position();
    rig->SetPosition(from);
    if (finalCamera) finalCamera->gameObject()->SetActive(true);
    zoom = zoomIn;
    moving = true;
    StartCoroutine(Travel(Engine::Ref<KrabCameraMover>(this), from, to));
}

Engine::Routine KrabCameraMover::Travel(Engine::Ref<KrabCameraMover> self, Engine::Vector3 from,
                                        Engine::Vector3 to) {
    float passed = 0;
    while (self && self->moving) {
        passed += FrameTime();
        // The share of the way covered, capped at 1: 0.5 s of a 2 s travel gives 0.25. A duration
        // of 0 arrives on the first step.
        const float f = self->moveDuration > 0 ? std::min(1.0f, passed / self->moveDuration) : 1.0f;
        self->transform()->SetPosition(from + (to - from) * f);
        if (f >= 1) {
            self->moving = false;
            self->slidingBack = true;
        }
        // The zoom takes 0.5 off per frame here and in the slide below, so a view of 60 needs 70
        // frames to reach 25.
        if (self->zoom && self->finalCamera && self->finalCamera->fieldOfView > _finalFOV)
            self->finalCamera->fieldOfView -= 0.5f;
        co_await Engine::NextFrame{};
    }
    while (self && self->gameObject()->ActiveInHierarchy()) {
        if (Engine::Camera* camera = self->finalCamera.Get()) {
            Engine::Transform* t = camera->transform();
            // Backwards is taken from the camera's own local rotation, in its parent's space.
            t->SetLocalPosition(t->LocalPosition() -
                                t->LocalRotation() * Engine::Vec::Forward() * self->_cameraMoveBackSpeed);
            if (self->zoom && camera->fieldOfView > _finalFOV) camera->fieldOfView -= 0.5f;
        }
        co_await Engine::NextFrame{};
    }
}

}  // namespace Quornix::Battle
