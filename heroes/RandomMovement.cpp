/*
 * Turns and pushes a body along a direction that drifts at random. SetParams looks up the
 * rigidbody and stores the pace, StartMove lets the frame call run Step, and Step carries angle,
 * countdown and direction over from frame to frame, so each heading grows out of the last.
 */
#include "heroes/RandomMovement.h"

#include "platform/engine/core/Random.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/physics/Rigidbody.h"

namespace Quornix::Heroes {

void RandomMovement::SetParams(const Engine::Vector3& startDirection, float newSpeed, float newTurnRate,
                               bool player) {
    body.Reset(GetComponent<Engine::Rigidbody>());
    wanderDirection = startDirection;
    speed = newSpeed;
    turnRate = newTurnRate;
    isPlayer = player;
}

void RandomMovement::Update() {
    if (running) Step(static_cast<float>(Engine::Time::DeltaTime()));
}

void RandomMovement::Step(float dt) {
    timeToReposition -= dt;
    if (timeToReposition < 0) {
        wanderAngle = 0;
        timeToReposition = RepositionPeriod;
        turningSign = Engine::Random::Value01() < 0.5f ? -1 : 1;
    }
    // The range leans to the positive: at its middle, 90, a frame of 0.02 s adds 1.8 degrees, or
    // takes them away when the sign is -1.
    wanderAngle += Engine::Random::RangeFloat(-180, 360) * dt * static_cast<float>(turningSign);
    const Engine::Vector3 target =
        Engine::Quat::AngleAxis(wanderAngle, Engine::Vec::Up()) * Engine::Vec::Forward();
    // Halfway between the two; a zero start direction (or opposite directions) leaves the target itself.
    Engine::Vector3 blended = Engine::Vec::Normalized(wanderDirection + target);
    if (Engine::Vec::SqrMagnitude(blended) == 0) blended = target;
    wanderDirection = blended;

    Engine::Vector3 flat{wanderDirection.x, 0, wanderDirection.z};
    const Engine::Quaternion goal = Engine::Quat::LookRotation(Engine::Vec::Normalized(flat));
    const Engine::Vector3 facing = transform()->Forward();
    const Engine::Quaternion turned =
        isPlayer ? goal : Engine::Quat::Slerp(transform()->Rotation(), goal, std::min(1.0f, dt * turnRate));
    auto* rb = body.Get();
    if (rb)
        rb->MoveRotation(turned);
    else
        transform()->SetRotation(turned);

    const Engine::Vector3 direction = isPlayer ? facing : wanderDirection;
    if (!rb) return;
    const Engine::Vector3 v = rb->Velocity();
    // Taking off the present horizontal velocity makes the body land on direction * speed instead
    // of gaining speed each frame; vertical velocity isn't cancelled, so a fall goes on.
    rb->AddForce(direction * speed - Engine::Vector3{v.x, 0, v.z}, Engine::ForceMode::VelocityChange);
}

}  // namespace Quornix::Heroes
