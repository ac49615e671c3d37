/*
 * Turns local poses into world poses and back. Getters fall through to the Compute functions when
 * their cached value is stale, and these climb the parent chain, filling ancestors' caches on the
 * way. World-space setters convert their argument into the parent's space, store it as a local
 * value and call Changed, so the local values stay the one source. SetParent ties this to the
 * hierarchy, the scene and the active state.
 */
#include "platform/engine/core/Transform.h"

#include <algorithm>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Scene.h"

namespace Quornix::Engine {

Matrix4 Transform::ComputeMatrix() const {
    // Applied right to left: scale first, then rotation, then translation, so the local position
    // is not scaled or turned by the object itself.
    Matrix4 local = glm::translate(Matrix4(1), localPosition) * glm::mat4_cast(localRotation) *
                    glm::scale(Matrix4(1), localScale);
    worldMatrix = parent ? parent->LocalToWorldMatrix() * local : local;
    clean |= CleanMatrix;
    return worldMatrix;
}

Matrix4 Transform::ComputeInverse() const {
    inverseMatrix = glm::inverse(LocalToWorldMatrix());
    clean |= CleanInverse;
    return inverseMatrix;
}

Vector3 Transform::ComputePosition() const {
    worldPosition = parent ? Vector3(parent->LocalToWorldMatrix() * Vector4(localPosition, 1)) : localPosition;
    clean |= CleanPosition;
    return worldPosition;
}

Quaternion Transform::ComputeRotation() const {
    worldRotation = parent ? parent->Rotation() * localRotation : localRotation;
    clean |= CleanRotation;
    return worldRotation;
}

Vector3 Transform::ComputeScale() const {
    // Multiplies per axis and ignores rotation, so the skew of a turned child under an unevenly
    // scaled parent shows in the matrix but not here.
    worldScale = parent ? parent->LossyScale() * localScale : localScale;
    clean |= CleanScale;
    return worldScale;
}

void Transform::SetPosition(const Vector3& p) {
    // With an unturned, unscaled parent at (10,0,0), a world position of (12,0,0) is stored as
    // (2,0,0).
    localPosition = parent ? Vector3(parent->WorldToLocalMatrix() * Vector4(p, 1)) : p;
    Changed();
}

void Transform::SetRotation(const Quaternion& q) {
    localRotation = glm::normalize(parent ? glm::inverse(parent->Rotation()) * q : q);
    Changed();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    return Vector3(LocalToWorldMatrix() * Vector4(p, 1));
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return Vector3(WorldToLocalMatrix() * Vector4(p, 1));
}

Vector3 Transform::TransformVector(const Vector3& v) const {
    // The w of 0 drops the translation but keeps rotation and scale.
    return Vector3(LocalToWorldMatrix() * Vector4(v, 0));
}

void Transform::Translate(const Vector3& delta, Space space) {
    SetPosition(Position() + (space == Space::Self ? Rotation() * delta : delta));
}

void Transform::Rotate(const Vector3& euler, Space space) {
    Quaternion r = Quat::Euler(euler);
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes; the world branch multiplies
        // on the left to turn about the world's.
        localRotation = glm::normalize(localRotation * r);
        Changed();
    } else
        SetRotation(r * Rotation());
}

void Transform::Rotate(const Vector3& axis, float degrees, Space space) {
    if (space == Space::Self) {
        localRotation = glm::normalize(localRotation * Quat::AngleAxis(degrees, axis));
        Changed();
    } else
        SetRotation(Quat::AngleAxis(degrees, axis) * Rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    Quaternion q = Quat::AngleAxis(degrees, axis);
    SetPosition(point + q * (Position() - point));
    SetRotation(q * Rotation());
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& up) {
    Vector3 dir = worldPoint - Position();
    // Closer than a millionth of a unit there is no usable direction, so the rotation stays as it
    // is.
    if (Vec::SqrMagnitude(dir) < 1e-12f) return;
    SetRotation(Quat::LookRotation(dir, up));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent || newParent == this) return;
    if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
    // The world pose must be read before the parent changes. Reading it also sets clean bits, so
    // the Changed call below cannot return early and does reach the children.
    Vector3 worldPos = Position();
    Quaternion worldRot = Rotation();
    Vector3 scaleBefore = LossyScale();
    if (parent) std::erase(parent->children, this);
    parent = newParent;
    if (parent) parent->children.push_back(this);
    Changed();
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // An old world scale of 2 under a parent scale of 4 gives a local 0.5. An axis where the
        // parent's scale is 0 takes the old world scale instead of dividing.
        Vector3 ps = parent ? parent->LossyScale() : Vector3(1);
        localScale = Vector3(ps.x != 0 ? scaleBefore.x / ps.x : scaleBefore.x,
                             ps.y != 0 ? scaleBefore.y / ps.y : scaleBefore.y,
                             ps.z != 0 ? scaleBefore.z / ps.z : scaleBefore.z);
        Changed();
    }
    GameObject* go = gameObject();
    if (parent && parent->gameObject()->GetScene() != go->GetScene())
        go->MoveToScene(parent->gameObject()->GetScene());
    // A root counts as having an active parent.
    go->RefreshActive(parent ? parent->gameObject()->ActiveInHierarchy() : true);
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->parent) t = t->parent;
    return t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children[static_cast<std::size_t>(index)];
}

// Each step takes the first child of that name and does not go back to try another. An empty path
// gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view step = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : current->children)
            if (c->Name() == step) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current == this ? nullptr : current);
}

Transform* Transform::FindDeep(std::string_view n) const {
    for (Transform* c : children) {
        if (c->Name() == n) return c;
        if (Transform* found = c->FindDeep(n)) return found;
    }
    return nullptr;
}

// An object counts as a child of itself.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent)
        if (t == other) return true;
    return false;
}

int Transform::SiblingIndex() const {
    if (!parent) {
        auto roots = gameObject()->GetScene()->RootObjects();
        for (std::size_t i = 0; i < roots.size(); ++i)
            if (roots[i] == gameObject()) return static_cast<int>(i);
        return 0;
    }
    auto it = std::find(parent->children.begin(), parent->children.end(), this);
    return static_cast<int>(it - parent->children.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent) return;
    auto& s = parent->children;
    // Removed first, so the index counts among the other siblings: with three children,
    // SetAsLastSibling passes 3 and the clamp makes it 2.
    std::erase(s, this);
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parent) SetSiblingIndex(static_cast<int>(parent->children.size()));
}

void Transform::DetachChildren() {
    // SetParent erases from `children`, so the loop walks a copy.
    auto copy = children;
    for (Transform* c : copy) c->SetParent(nullptr, true);
}

}  // namespace Quornix::Engine
