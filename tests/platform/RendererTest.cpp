/*
 * Checks the bounds a renderer reports, the width and colour a line takes along its length, and
 * the points a trail records as its object moves. Each test builds an Application first, then
 * creates objects and queries their components after changing the transform or fields. Order
 * matters in two places: log capture starts before the call that is meant to fail, and trail
 * points are recorded as the application steps.
 */
#include <gtest/gtest.h>

#include "platform/engine/core/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/rendering/LineRenderer.h"
#include "platform/engine/rendering/MeshFilter.h"
#include "platform/engine/rendering/MeshRenderer.h"
#include "platform/engine/rendering/SkinnedMeshRenderer.h"
#include "platform/engine/rendering/TrailRenderer.h"
#include "tests/platform/Near.h"

using namespace Quornix::Engine;

namespace Quornix::Testing {

namespace {

TEST(Renderer, BoundsFollowTheTransformAndTheSizeOrMesh) {
    Application app;
    GameObject* go = GameObject::Create("Box");
    auto* r = go->AddComponent<MeshRenderer>();
    r->size = {2, 4, 6};
    go->transform()->SetPosition({10, 0, 0});
    go->transform()->SetLocalScale({2, 1, 1});
    ExpectNear(r->GetBounds().center, {10, 0, 0}, 1e-4f, "centre");
    // Scale multiplies the size axis by axis: (2*2, 4*1, 6*1) = (4, 4, 6).
    ExpectNear(r->GetBounds().Size(), {4, 4, 6}, 1e-4f, "scaled size");
    go->transform()->SetLocalScale({1, 1, 1});
    go->transform()->SetEulerAngles({0, 90, 0});
    ExpectNear(r->GetBounds().Size(), {6, 4, 2}, 1e-4f, "a quarter turn swaps x and z");

    auto* filter = go->AddComponent<MeshFilter>();
    filter->SetSharedMesh(Mesh::CreateQuad());
    // Once a mesh is set it decides the bounds instead of size. The flat 1 by 1 quad is still
    // turned a quarter about y, so its extent lies in y and z.
    ExpectNear(r->GetBounds().Size(), {0, 1, 1}, 1e-4f, "the mesh's bounds, turned");

    auto* skinned = GameObject::Create("Body")->AddComponent<SkinnedMeshRenderer>();
    skinned->sharedMesh = Mesh::CreateCube();
    ExpectNear(skinned->GetBounds().Size(), {1, 1, 1}, 1e-4f, "skinned");

    EXPECT_TRUE(r->IsVisible());
    r->SetEnabled(false);
    EXPECT_FALSE(r->IsVisible());
}

TEST(Renderer, LinePositionsWidthsAndColours) {
    Application app;
    app.GetLog().StartCapture();
    auto* line = GameObject::Create("Aim")->AddComponent<LineRenderer>();
    line->SetPositionCount(2);
    line->SetPosition(0, {0, 0, 0});
    line->SetPosition(1, {0, 0, 10});
    // Index 2 is one past the end of a two-point line, so the call logs an error and the count
    // stays at 2.
    line->SetPosition(2, {1, 1, 1});
    EXPECT_TRUE(app.GetLog().Contains(LogLevel::Error, "outside the line"));
    EXPECT_EQ(line->PositionCount(), 2);
    EXPECT_EQ(line->GetPosition(1), Vector3(0, 0, 10));
    line->startWidth = 1;
    line->endWidth = 0;
    line->widthMultiplier = 2;
    line->startColor = Color::Red();
    line->endColor = Color::Blue();
    // Halfway between 1 and 0 is 0.5, and the multiplier of 2 brings it to 1.
    EXPECT_FLOAT_EQ(line->WidthAt(0.5f), 1);
    EXPECT_EQ(line->ColorAt(1), Color::Blue());
    line->transform()->SetPosition({5, 0, 0});
    ExpectNear(line->GetBounds().center, {0, 0, 5}, 1e-4f, "world-space points do not move with the object");
    line->useWorldSpace = false;
    ExpectNear(line->GetBounds().center, {5, 0, 5}, 1e-4f, "local points do");
}

TEST(Renderer, TrailRecordsWhereItsObjectWentAndClears) {
    Application app;
    auto* trail = GameObject::Create("Bullet")->AddComponent<TrailRenderer>();
    // With steps of 0.1 s the first point is about 0.2 s old after the third step and is kept; the
    // fourth step takes it to 0.3 s, past this limit.
    trail->time = 0.25f;
    for (int i = 0; i < 3; ++i) {
        trail->transform()->SetPosition({0, 0, static_cast<float>(i)});
        app.Step(0.1);
    }
    EXPECT_EQ(trail->PositionCount(), 3);
    EXPECT_EQ(trail->GetPosition(2), Vector3(0, 0, 2));
    app.Step(0.1);
    EXPECT_EQ(trail->PositionCount(), 2) << "the standing object adds nothing and the oldest point faded";
    trail->Clear();
    EXPECT_EQ(trail->PositionCount(), 0);
    EXPECT_EQ(trail->ClearCount(), 1);
    // With emitting off, even a move to z = 9 records no point.
    trail->emitting = false;
    trail->transform()->SetPosition({0, 0, 9});
    app.Step(0.1);
    EXPECT_EQ(trail->PositionCount(), 0);
}

}  // namespace

}  // namespace Quornix::Testing
