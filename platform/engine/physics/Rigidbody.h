#pragma once
#include <optional>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"

namespace Quornix::Engine {

struct PhysicsBody;

// Numbers as the game passes them.
enum class ForceMode { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5 };

// A body moved by the physics world. The colliders on its object and below it (down to the next body) are
// its shape; its origin is its object's position. Dynamic bodies write their pose to the transform after
// each fixed step; kinematic ones follow the transform (or MovePosition/MoveRotation) and push dynamic ones.
// Settings made before the body joins the world are kept and applied when it does.
class Rigidbody final : public Component {
public:
    float Mass() const { return mass; }
    void SetMass(float value);
    // Linear drag: each fixed step the velocity is multiplied by 1 / (1 + drag * dt).
    float Drag() const { return drag; }
    void SetDrag(float value) { drag = value < 0 ? 0 : value; }
    float AngularDrag() const { return angularDrag; }
    void SetAngularDrag(float value) { angularDrag = value < 0 ? 0 : value; }
    bool UseGravity() const { return useGravity; }
    void SetUseGravity(bool value);
    bool IsKinematic() const { return isKinematic; }
    void SetIsKinematic(bool value);
    // Rotation left to the game (heroes): contacts and torques do not turn the body.
    bool FreezeRotation() const { return freezeRotation; }
    void SetFreezeRotation(bool value);

    Vector3 Velocity() const;
    void SetVelocity(const Vector3& value);
    Vector3 AngularVelocity() const;  // radians per second
    void SetAngularVelocity(const Vector3& value);
    Vector3 Position() const;
    Quaternion Rotation() const;

    // Force and Acceleration act over the next fixed step; Impulse and VelocityChange change the velocity
    // now.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddForce(const Vector3& force, int mode) { AddForce(force, static_cast<ForceMode>(mode)); }
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);
    // Explosion: with r the distance from `position` to the body's origin, nothing when radius > 0 and
    // r > radius; otherwise a force of `explosionForce` * (1 - r / radius) (full strength for radius <= 0)
    // along the direction from the explosion centre lowered by `upwardsModifier` to the body's origin
    // (straight up when they coincide), applied with `mode` at the origin.
    void AddExplosionForce(float explosionForce, const Vector3& position, float radius,
                           float upwardsModifier = 0, ForceMode mode = ForceMode::Force);

    // Kinematic bodies move there over the next fixed step; dynamic ones are put there at its start.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);
    bool InWorld() const { return body != nullptr; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    bool WantsFrameCalls() const override { return false; }

private:
    friend class PhysicsWorld;
    friend struct PhysicsWorldImpl;
    float mass = 1;
    float drag = 0;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    bool freezeRotation = false;
    // Kept while out of the world.
    Vector3 velocity{0};
    Vector3 angularVelocity{0};
    std::optional<Vector3> movePosition;
    std::optional<Quaternion> moveRotation;
    PhysicsBody* body = nullptr;
};

}  // namespace Quornix::Engine
