/*
 * Checks that combining the meshes below a root gives one mesh in the root's space, and that each
 * joined renderer records its range of vertices in it. A small hierarchy holds two parts that
 * qualify, one nested in the other, and three objects that must be left out. The vertices are
 * compared in the order quad, then cube, so the parts' order in the batch is part of what is
 * tested.
 */
#include <gtest/gtest.h>

#include "platform/engine/core/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/rendering/MeshRenderer.h"
#include "platform/engine/rendering/StaticBatching.h"
#include "tests/platform/Near.h"

using namespace Quornix::Engine;

namespace Quornix::Testing {

namespace {

// Parents first and then sets local position and rotation, so both values are relative to the
// parent given, which may itself be another part. The mesh filter stays reachable through the
// returned renderer's GetComponent.
MeshRenderer* Part(Transform* parent, const std::shared_ptr<Mesh>& mesh, Vector3 position, Vector3 euler) {
    GameObject* go = GameObject::Create("Part");
    go->transform()->SetParent(parent, false);
    go->transform()->SetLocalPosition(position);
    go->transform()->SetLocalEulerAngles(euler);
    go->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    return go->AddComponent<MeshRenderer>();
}

TEST(StaticBatching, JoinsTheMeshesBelowTheRootInItsSpaceKeepingUvAndRecordsEachPart) {
    Application app;
    GameObject* root = GameObject::Create("Props");
    // The offset of 100 exposes a mix-up of spaces: vertices baked in world space would be 100 too
    // far along x.
    root->transform()->SetPosition({100, 0, 0});
    auto quad = Mesh::CreateQuad();
    auto cube = Mesh::CreateCube();
    MeshRenderer* a = Part(root->transform(), quad, {2, 0, 0}, {0, 90, 0});
    // Nested under the turned quad, so its place in the batch has to combine both transforms.
    MeshRenderer* b = Part(a->transform(), cube, {0, 3, 0}, {0, 0, 0});
    MeshRenderer* off = Part(root->transform(), quad, {0, 0, 0}, {0, 0, 0});
    off->SetEnabled(false);
    MeshRenderer* hidden = Part(root->transform(), quad, {0, 0, 0}, {0, 0, 0});
    hidden->gameObject()->SetActive(false);
    GameObject::Create("NoMesh")->transform()->SetParent(root->transform(), false);

    auto batch = StaticBatching::Combine(*root);
    ASSERT_TRUE(batch);
    EXPECT_EQ(batch->VertexCount(), quad->VertexCount() + cube->VertexCount());
    // Stops the test here if the counts differ, since the loop below indexes the UVs by vertex.
    ASSERT_EQ(batch->Uv().size(), static_cast<std::size_t>(batch->VertexCount()));
    for (int i = 0; i < quad->VertexCount(); ++i) {
        const auto k = static_cast<std::size_t>(i);
        EXPECT_EQ(batch->Uv()[k], quad->Uv()[k]);
        // The quad turned a quarter about y and moved 2 along x, in the root's space (not the world's).
        const Vector3 v = quad->Vertices()[k];
        // A quarter turn about y takes (x, y, z) to (z, y, -x), so a vertex at (0.5, 0.5, 0) lands
        // on (2, 0.5, -0.5).
        ExpectNear(batch->Vertices()[k], Vector3(2 + v.z, v.y, -v.x), 1e-4f, "quad vertex");
    }
    const auto cubeFirst = static_cast<std::size_t>(quad->VertexCount());
    // The offset (0, 3, 0) lies on the turning axis and stays as it is; adding the parent's (2, 0,
    // 0) gives (2, 3, 0).
    ExpectNear(batch->Vertices()[cubeFirst], Vector3(2, 3, 0) + Quat::Euler(0, 90, 0) * cube->Vertices()[0],
               1e-4f, "the child's offset turns with its parent");

    EXPECT_TRUE(a->IsPartOfStaticBatch());
    EXPECT_EQ(b->staticBatch.batch, batch);
    EXPECT_EQ(b->staticBatch.firstVertex, quad->VertexCount());
    EXPECT_EQ(b->staticBatch.vertexCount, cube->VertexCount());
    EXPECT_FALSE(off->IsPartOfStaticBatch()) << "a disabled renderer is not drawn, so it is not joined";
    EXPECT_FALSE(hidden->IsPartOfStaticBatch());
    EXPECT_EQ(a->GetComponent<MeshFilter>()->GetSharedMesh(), quad) << "the objects keep their own meshes";

    // The two joined parts are taken and the others still do not qualify, so nothing is left to
    // combine and the result is null.
    EXPECT_EQ(StaticBatching::Combine(*root), nullptr) << "renderers already in a batch stay in theirs";
}

}  // namespace

}  // namespace Quornix::Testing
