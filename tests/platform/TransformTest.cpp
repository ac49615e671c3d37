// The world pose a transform keeps between reads follows every change below and above it, and equals,
// bit for bit, the pose worked out afresh from the local values up the hierarchy.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/core/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Transform.h"

using namespace Quornix::Engine;

namespace Quornix::Testing {

namespace {

// Rebuilds the world matrix from nothing but the local values, walking to the root by recursion
// and keeping nothing between calls. The order is part of the contract: scale acts first, then
// rotation, then translation, and the parent's matrix stands on the left of the local one.
Matrix4 FreshMatrix(const Transform* t) {
    Matrix4 local = glm::translate(Matrix4(1), t->LocalPosition()) * glm::mat4_cast(t->LocalRotation()) *
                    glm::scale(Matrix4(1), t->LocalScale());
    return t->Parent() ? FreshMatrix(t->Parent()) * local : local;
}
// Passes the local position through the parent's matrix with w = 1, so the parent's translation
// counts; with w = 0 it would drop out. A root returns its local position untouched, with no
// arithmetic that could round it.
Vector3 FreshPosition(const Transform* t) {
    return t->Parent() ? Vector3(FreshMatrix(t->Parent()) * Vector4(t->LocalPosition(), 1)) : t->LocalPosition();
}
Quaternion FreshRotation(const Transform* t) {
    return t->Parent() ? FreshRotation(t->Parent()) * t->LocalRotation() : t->LocalRotation();
}
// Multiplies the scales component by component and leaves rotation out, so under a turned parent
// with uneven scale this is not the scale the full matrix applies.
Vector3 FreshScale(const Transform* t) {
    return t->Parent() ? FreshScale(t->Parent()) * t->LocalScale() : t->LocalScale();
}

// The comparisons are exact, with no tolerance. Floating-point products depend on grouping, so a
// transform that multiplied in another order could differ in the last bit and fail here.
void ExpectFresh(const Transform* t, const std::string& after) {
    EXPECT_EQ(t->LocalToWorldMatrix(), FreshMatrix(t)) << after;
    EXPECT_EQ(t->WorldToLocalMatrix(), glm::inverse(FreshMatrix(t))) << after;
    EXPECT_EQ(t->Position(), FreshPosition(t)) << after;
    EXPECT_EQ(t->Rotation(), FreshRotation(t)) << after;
    EXPECT_EQ(t->LossyScale(), FreshScale(t)) << after;
}

TEST(EngineTransform, KeptWorldPoseFollowsEveryChangeAboveAndBelow) {
    Application app;
    Transform* root = GameObject::Create("Root")->transform();
    Transform* mid = GameObject::Create("Mid")->transform();
    Transform* leaf = GameObject::Create("Leaf")->transform();
    Transform* other = GameObject::Create("Other")->transform();
    mid->SetParent(root);
    leaf->SetParent(mid);
    root->SetLocalPosition({1, 2, 3});
    mid->SetLocalPosition({0.5f, 0, -1});
    leaf->SetLocalPosition({0, 1, 0});
    other->SetLocalPosition({-4, 0, 2});
    // The scale of 2 matters once mid goes under other: to keep its world pose, mid then needs
    // local values unlike its world ones.
    other->SetLocalScale({2, 2, 2});

    struct Change {
        std::string name;
        std::function<void()> apply;
    };
    // The changes build on each other and their order counts. "other moved" reaches leaf only
    // because mid was put under other just before, and the last change reaches it only because mid
    // is back under root.
    const std::vector<Change> changes = {
        {"root moved", [&] { root->SetLocalPosition({3, -1, 0.25f}); }},
        {"root turned", [&] { root->SetLocalRotation(Quat::Euler({10, 45, 0})); }},
        {"root scaled", [&] { root->SetLocalScale({1.5f, 0.5f, 2}); }},
        {"mid euler set", [&] { mid->SetLocalEulerAngles({0, 0, 30}); }},
        {"mid placed in the world", [&] { mid->SetPosition({7, 7, 7}); }},
        {"mid turned in the world", [&] { mid->SetRotation(Quat::Euler({0, 90, 0})); }},
        {"mid translated", [&] { mid->Translate({1, 0, 0}); }},
        {"mid rotated in place", [&] { mid->Rotate({0, 15, 0}); }},
        {"mid rotated about an axis", [&] { mid->Rotate({1, 0, 0}, 20); }},
        {"mid rotated in the world", [&] { mid->Rotate({0, 0, 5}, Space::World); }},
        {"mid rotated around a point", [&] { mid->RotateAround({0, 0, 0}, {0, 1, 0}, 33); }},
        {"leaf looks at the origin", [&] { leaf->LookAt(Vector3(0)); }},
        {"mid under another, world pose kept", [&] { mid->SetParent(other); }},
        {"other moved", [&] { other->SetLocalPosition({0, 5, 0}); }},
        {"mid to the root, local pose kept", [&] { mid->SetParent(nullptr, false); }},
        {"mid under root again, local pose kept", [&] { mid->SetParent(root, false); }},
        {"root moved after the moves", [&] { root->SetPositionAndRotation({9, 0, 1}, Quat::Euler({5, 5, 5})); }},
    };
    for (const Change& change : changes) {
        // Every value read first, so each change finds them kept.
        for (const Transform* t : {root, mid, leaf, other}) ExpectFresh(t, "before " + change.name);
        // The version has to differ even after a change of parent that keeps the world pose, so it
        // marks that a change happened and not that the numbers differ.
        const auto leafVersion = leaf->PoseVersion();
        change.apply();
        for (const Transform* t : {root, mid, leaf, other}) ExpectFresh(t, change.name);
        EXPECT_NE(leaf->PoseVersion(), leafVersion) << change.name << ": the leaf moves with whatever moved";
    }
    // By now leaf hangs under mid and root, with other outside that chain, so moving leaf must not
    // mark other as changed.
    const auto otherVersion = other->PoseVersion();
    leaf->SetLocalPosition({0, 2, 0});
    EXPECT_EQ(other->PoseVersion(), otherVersion) << "a change elsewhere leaves it as it was";
}

}  // namespace

}  // namespace Quornix::Testing
