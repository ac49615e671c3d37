#pragma once
#include <vector>

#include "platform/engine/core/Math.h"

namespace Quornix::Engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

// One point of a contact. The normal points from the other collider towards this one.
struct ContactPoint {
    Vector3 point{0};
    Vector3 normal{0};
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
    // Negative when the two shapes overlap.
    float separation = 0;
};

// A contact as one side sees it: the other collider, its body and the contact points.
struct Collision {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    // This side's velocity minus the other side's at the first contact point, as they were before the step.
    Vector3 relativeVelocity{0};
    // Sum of the solver impulses of the step over the contact points.
    Vector3 impulse{0};
    std::vector<ContactPoint> contacts;

    int ContactCount() const { return static_cast<int>(contacts.size()); }
    ContactPoint GetContact(int index) const {
        return index >= 0 && index < ContactCount() ? contacts[static_cast<std::size_t>(index)]
                                                    : ContactPoint{};
    }
};

}  // namespace Quornix::Engine
