/*
 * Gives game code one interface to a body whether or not it is in the physics world. While `body`
 * is set, velocity and pose are read from the Bullet body; otherwise velocities come from the
 * fields here and the pose from the transform. Enabling hands the component to the world and
 * disabling takes it out. Changes to mass, gravity, kinematic state or frozen rotation make the
 * world rebuild a body that is already in it.
 */
#include "platform/engine/physics/Rigidbody.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/physics/PhysicsInternal.h"
#include "platform/engine/physics/PhysicsWorld.h"

namespace Quornix::Engine {

namespace {
// Bullet treats a mass of zero as a static body, so the mass is kept above it.
constexpr float MinMass = 1e-7f;

void Rebuild(Rigidbody* rb) {
    if (auto* world = PhysicsWorld::Find()) world->RebuildBody(rb);
}
}  // namespace

void Rigidbody::OnEnable() {
    PhysicsWorld::Current().AddBody(this);
}

void Rigidbody::OnDisable() {
    if (auto* world = PhysicsWorld::Find()) world->RemoveBody(this);
}

void Rigidbody::OnDestroy() {
    OnDisable();
}

void Rigidbody::SetMass(float value) {
    // NaN and infinity become 1, while zero and negative values rise to MinMass.
    mass = std::max(MinMass, std::isfinite(value) ? value : 1.0f);
    if (body) Rebuild(this);
}

void Rigidbody::SetUseGravity(bool value) {
    if (useGravity == value) return;
    useGravity = value;
    if (body) Rebuild(this);
}

void Rigidbody::SetIsKinematic(bool value) {
    // An unchanged value returns early, so setting it every frame does not rebuild the body each
    // time.
    if (isKinematic == value) return;
    isKinematic = value;
    if (body) Rebuild(this);
}

void Rigidbody::SetFreezeRotation(bool value) {
    if (freezeRotation == value) return;
    freezeRotation = value;
    if (body) Rebuild(this);
}

Vector3 Rigidbody::Velocity() const {
    // The field is not updated while the body is in the world, so readers need this method rather
    // than `velocity`.
    return body ? FromBt(body->body->getLinearVelocity()) : velocity;
}

void Rigidbody::SetVelocity(const Vector3& value) {
    if (isKinematic) return;
    if (body)
        body->body->setLinearVelocity(ToBt(value));
    else
        velocity = value;
}

Vector3 Rigidbody::AngularVelocity() const {
    return body ? FromBt(body->body->getAngularVelocity()) : angularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vector3& value) {
    if (isKinematic) return;
    if (body)
        body->body->setAngularVelocity(ToBt(value));
    else
        angularVelocity = value;
}

Vector3 Rigidbody::Position() const {
    return body ? FromBt(body->body->getWorldTransform().getOrigin()) : transform()->Position();
}

Quaternion Rigidbody::Rotation() const {
    return body ? glm::normalize(FromBt(body->body->getWorldTransform().getRotation()))
                : transform()->Rotation();
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (isKinematic || !std::isfinite(force.x) || !std::isfinite(force.y) || !std::isfinite(force.z)) return;
    // An impulse of 10 on a mass of 2 adds 5 to the stored velocity. Force and Acceleration need a
    // step to act over, so they are dropped here.
    if (!body) {
        // Out of the world only instant changes are kept.
        if (mode == ForceMode::Impulse) velocity += force / mass;
        if (mode == ForceMode::VelocityChange) velocity += force;
        return;
    }
    btRigidBody& b = *body->body;
    switch (mode) {
        case ForceMode::Force:
            b.applyCentralForce(ToBt(force));
            break;
        case ForceMode::Acceleration:
            b.applyCentralForce(ToBt(force * mass));
            break;
        case ForceMode::Impulse:
            b.applyCentralImpulse(ToBt(force));
            break;
        case ForceMode::VelocityChange:
            b.setLinearVelocity(b.getLinearVelocity() + ToBt(force));
            break;
    }
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) {
    AddForce(Rotation() * force, mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (isKinematic || !body || freezeRotation) return;
    btRigidBody& b = *body->body;
    const auto dt = static_cast<float>(TimeState::FixedDeltaTime);
    switch (mode) {
        case ForceMode::Force:
            b.applyTorque(ToBt(torque));
            break;
        case ForceMode::Impulse:
            b.applyTorqueImpulse(ToBt(torque));
            break;
        case ForceMode::VelocityChange:
            b.setAngularVelocity(b.getAngularVelocity() + ToBt(torque));
            break;
        case ForceMode::Acceleration:
            // Adds one fixed step's worth of spin at once, which needs no inertia: 2 rad/s² with a
            // step of 0.02 s adds 0.04 rad/s.
            b.setAngularVelocity(b.getAngularVelocity() + ToBt(torque * dt));
            break;
    }
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
    if (isKinematic || !body) {
        // Without a Bullet body there is no lever arm to apply, so the push becomes a purely
        // linear one; for a kinematic body AddForce then drops it.
        AddForce(force, mode);
        return;
    }
    btRigidBody& b = *body->body;
    // Bullet expects the point relative to the centre of mass: a hit at (1, 2, 0) on a body
    // centred at (1, 0, 0) gives (0, 2, 0).
    btVector3 rel = ToBt(position) - b.getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force:
            b.applyForce(ToBt(force), rel);
            break;
        case ForceMode::Acceleration:
            b.applyForce(ToBt(force * mass), rel);
            break;
        case ForceMode::Impulse:
            b.applyImpulse(ToBt(force), rel);
            break;
        case ForceMode::VelocityChange:
            // Multiplying by mass cancels the division inside the impulse, so the linear velocity
            // changes by `force` itself, while the spin still depends on inertia.
            b.applyImpulse(ToBt(force * mass), rel);
            break;
    }
}

void Rigidbody::AddExplosionForce(float explosionForce, const Vector3& position, float radius,
                                  float upwardsModifier, ForceMode mode) {
    Vector3 origin = Position();
    float distance = Vec::Distance(origin, position);
    if (radius > 0 && distance > radius) return;
    // Falloff uses the real centre, not the lowered one, which affects direction alone. With force
    // 100, radius 10 and distance 4 it is 0.6, so 60 is applied; at exactly the radius it reaches
    // 0.
    float falloff = radius > 0 ? 1.0f - distance / radius : 1.0f;
    Vector3 from = position - Vector3(0, upwardsModifier, 0);
    Vector3 direction = Vec::Normalized(origin - from);
    if (direction == Vector3(0)) direction = Vec::Up();
    AddForce(direction * (explosionForce * falloff), mode);
}

void Rigidbody::MovePosition(const Vector3& position) {
    // This is just a stored request: Position() does not change here, and a later call before it
    // is used replaces it.
    movePosition = position;
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
    moveRotation = glm::normalize(rotation);
}

}  // namespace Quornix::Engine
