/*
 * Flies a missile by its own stored position and rotation, advanced once per physics step and then
 * handed to the rigidbody, or to the transform when there is none. Since the stored pose is read
 * from the transform only in Awake, a move made elsewhere is overwritten by the next step.
 */
#include "heroes/explosions/AutoAim.h"

#include "heroes/explosions/Explosion.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/physics/Rigidbody.h"

namespace Quornix::Heroes {

void AutoAim::Awake() {
    body.Reset(GetComponent<Engine::Rigidbody>());
    explosion.Reset(GetComponent<Explosion>());
    position = transform()->Position();
    rotation = transform()->Rotation();
}

void AutoAim::FixedUpdate() {
    const auto step = static_cast<float>(Engine::Time::FixedDeltaTime());
    const Engine::Vector3 forward = rotation * Engine::Vec::Forward();
    if (Engine::Transform* target = TargetTransform.Get()) {
        // The move uses the heading from before this step's turn. A step of 0.02 s moves it 0.14
        // units and turns it a fifth of the way to the target.
        position += forward * step * SPEED;
        const Engine::Vector3 toTarget = target->Position() - position;
        // A zero vector has no direction to look along, so the heading is kept.
        if (Engine::Vec::SqrMagnitude(toTarget) > 0)
            rotation = Engine::Quat::Slerp(rotation, Engine::Quat::LookRotation(toTarget), step * TURN_RATE);
        if (auto* rb = body.Get()) {
            rb->MovePosition(position);
            rb->MoveRotation(rotation);
        } else {
            transform()->SetPositionAndRotation(position, rotation);
        }
        return;
    }
    // The timer runs only in steps without a target, so losing the target resumes the countdown
    // where it stood.
    SelfDestroyTimer -= step;
    if (SelfDestroyTimer > 0) {
        position += forward * step * SPEED;
        if (auto* rb = body.Get())
            rb->MovePosition(position);
        else
            transform()->SetPosition(position);
        return;
    }
    if (auto* boom = explosion.Get(); boom && boom->ReadyToExplode) boom->BoomRemote(transform()->Position());
}

}  // namespace Quornix::Heroes
