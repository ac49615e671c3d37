#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"

namespace Quornix::Engine {

enum class Space { World, Self };

// Position, rotation and scale in a parent-child hierarchy. Every scene object has exactly one.
class Transform final : public Component {
public:
    Vector3 LocalPosition() const { return localPosition; }
    Quaternion LocalRotation() const { return localRotation; }
    Vector3 LocalScale() const { return localScale; }
    void SetLocalPosition(const Vector3& p) {
        localPosition = p;
        Changed();
    }
    void SetLocalRotation(const Quaternion& q) {
        localRotation = glm::normalize(q);
        Changed();
    }
    void SetLocalScale(const Vector3& s) {
        localScale = s;
        Changed();
    }
    Vector3 LocalEulerAngles() const { return Quat::ToEuler(localRotation); }
    void SetLocalEulerAngles(const Vector3& e) {
        localRotation = Quat::Euler(e);
        Changed();
    }

    Vector3 Position() const { return (clean & CleanPosition) ? worldPosition : ComputePosition(); }
    Quaternion Rotation() const { return (clean & CleanRotation) ? worldRotation : ComputeRotation(); }
    Vector3 LossyScale() const { return (clean & CleanScale) ? worldScale : ComputeScale(); }
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
    Vector3 EulerAngles() const { return Quat::ToEuler(Rotation()); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Quat::Euler(e)); }

    Vector3 Forward() const { return Rotation() * Vec::Forward(); }
    Vector3 Right() const { return Rotation() * Vec::Right(); }
    Vector3 Up() const { return Rotation() * Vec::Up(); }
    void SetForward(const Vector3& f) { SetRotation(Quat::LookRotation(f)); }

    Matrix4 LocalToWorldMatrix() const { return (clean & CleanMatrix) ? worldMatrix : ComputeMatrix(); }
    Matrix4 WorldToLocalMatrix() const { return (clean & CleanInverse) ? inverseMatrix : ComputeInverse(); }
    // Goes up whenever the world pose or scale may have changed (its own or an ancestor's), so a reader
    // that keeps what it last saw can tell an unmoved object without reading its pose.
    std::uint32_t PoseVersion() const { return poseVersion; }
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return Rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return glm::inverse(Rotation()) * d; }
    Vector3 TransformVector(const Vector3& v) const;

    void Translate(const Vector3& delta, Space space = Space::Self);
    void Rotate(const Vector3& eulerDegrees, Space space = Space::Self);
    void Rotate(const Vector3& axis, float degrees, Space space = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void LookAt(const Vector3& worldPoint, const Vector3& up = Vec::Up());
    void LookAt(const Transform& target, const Vector3& up = Vec::Up()) { LookAt(target.Position(), up); }

    Transform* Parent() const { return parent; }
    // Moves the object under `newParent` (none: to the root of its scene), keeping its world pose if asked.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform* Root();
    int ChildCount() const { return static_cast<int>(children.size()); }
    Transform* GetChild(int index) const;
    using ChildList = std::vector<Transform*, PoolAllocator<Transform*>>;
    const ChildList& Children() const { return children; }
    // Finds a descendant by a "a/b/c" path of names, each step among direct children.
    Transform* Find(std::string_view path) const;
    // Finds a descendant by name anywhere below, depth first.
    Transform* FindDeep(std::string_view name) const;
    bool IsChildOf(const Transform* other) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    void DetachChildren();

protected:
    bool WantsFrameCalls() const override { return false; }

private:
    friend class GameObject;
    friend class Application;

    // The world values are kept once worked out, each with its bit in `clean`, and dropped for the
    // object and everything below it when a local value or a parent changes. An object with no clean
    // bit has none below it either (every computation reads its ancestors first), so a change stops
    // there. Each value is worked out by the same expression as it would be from scratch, bit for bit.
    enum : std::uint8_t {
        CleanMatrix = 1,
        CleanInverse = 2,
        CleanPosition = 4,
        CleanRotation = 8,
        CleanScale = 16
    };
    void Changed() {
        if (clean == 0) return;
        clean = 0;
        ++poseVersion;
        for (Transform* c : children) c->Changed();
    }
    Matrix4 ComputeMatrix() const;
    Matrix4 ComputeInverse() const;
    Vector3 ComputePosition() const;
    Quaternion ComputeRotation() const;
    Vector3 ComputeScale() const;

    Vector3 localPosition{0};
    Quaternion localRotation{1, 0, 0, 0};
    Vector3 localScale{1};
    Transform* parent = nullptr;
    ChildList children;
    mutable std::uint8_t clean = 0;
    std::uint32_t poseVersion = 0;
    mutable Vector3 worldPosition{0};
    mutable Quaternion worldRotation{1, 0, 0, 0};
    mutable Vector3 worldScale{1};
    mutable Matrix4 worldMatrix{1};
    mutable Matrix4 inverseMatrix{1};
};

}  // namespace Quornix::Engine

#include "platform/engine/core/ObjectTemplates.h"
