#pragma once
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
    void SetLocalPosition(const Vector3& p) { localPosition = p; }
    void SetLocalRotation(const Quaternion& q) { localRotation = glm::normalize(q); }
    void SetLocalScale(const Vector3& s) { localScale = s; }
    Vector3 LocalEulerAngles() const { return Quat::ToEuler(localRotation); }
    void SetLocalEulerAngles(const Vector3& e) { localRotation = Quat::Euler(e); }

    Vector3 Position() const;
    Quaternion Rotation() const;
    Vector3 LossyScale() const;
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
    Vector3 EulerAngles() const { return Quat::ToEuler(Rotation()); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Quat::Euler(e)); }

    Vector3 Forward() const { return Rotation() * Vec::Forward(); }
    Vector3 Right() const { return Rotation() * Vec::Right(); }
    Vector3 Up() const { return Rotation() * Vec::Up(); }
    void SetForward(const Vector3& f) { SetRotation(Quat::LookRotation(f)); }

    Matrix4 LocalToWorldMatrix() const;
    Matrix4 WorldToLocalMatrix() const;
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
    const std::vector<Transform*>& Children() const { return children; }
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
    Vector3 localPosition{0};
    Quaternion localRotation{1, 0, 0, 0};
    Vector3 localScale{1};
    Transform* parent = nullptr;
    std::vector<Transform*> children;
};

}  // namespace Quornix::Engine

#include "platform/engine/core/ObjectTemplates.h"
