/*
 * Exercises Mesh on its own and through MeshFilter: the built-in primitives, refusal of
 * inconsistent arrays, combining and copying. Vertices must be set before triangles and texture
 * coordinates, because both are checked against the current vertex count. A refused call returns
 * false and leaves the earlier data in place.
 */
#include <gtest/gtest.h>

#include "platform/engine/core/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Mesh.h"
#include "platform/engine/rendering/MeshFilter.h"

using namespace Quornix::Engine;

namespace Quornix::Testing {

namespace {

TEST(Mesh, PrimitivesHaveTheirShapeAndBounds) {
    auto cube = Mesh::CreateCube();
    // Six faces with four vertices each make 24, so faces do not share vertices at the edges; two
    // triangles per face make 6 * 2 * 3 = 36 indices.
    EXPECT_EQ(cube->VertexCount(), 24);
    EXPECT_EQ(cube->Triangles().size(), 36u);
    EXPECT_EQ(cube->Uv().size(), 24u);
    EXPECT_NEAR(cube->GetBounds().Size().x, 1, 1e-5);
    EXPECT_NEAR(cube->GetBounds().Size().y, 1, 1e-5);
    EXPECT_NEAR(cube->GetBounds().Size().z, 1, 1e-5);
    auto quad = Mesh::CreateQuad();
    EXPECT_NEAR(quad->Normals()[0].z, -1, 1e-5) << "the quad faces -Z, towards a camera behind it";
}

TEST(Mesh, BadTrianglesAndArraysAreRefused) {
    Application app;
    // Capture starts before the bad calls so that the error they log can be found afterwards.
    app.GetLog().StartCapture();
    Mesh m;
    m.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    EXPECT_TRUE(m.SetTriangles({0, 1, 2}));
    // Two indices do not make a triangle; below, index 3 is out of range for three vertices, and
    // one uv does not match three vertices.
    EXPECT_FALSE(m.SetTriangles({0, 1}));
    EXPECT_FALSE(m.SetTriangles({0, 1, 3}));
    EXPECT_FALSE(m.SetUv({{0, 0}}));
    EXPECT_EQ(m.Triangles(), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(app.GetLog().Contains(LogLevel::Error, "triangles"));
    m.SetVertices({{0, 0, 0}});
    EXPECT_TRUE(m.Triangles().empty()) << "triangles naming vanished vertices go";
}

TEST(Mesh, CombineMovesEachPartAndOffsetsItsTriangles) {
    auto quad = Mesh::CreateQuad();
    Mesh combined;
    combined.CombineMeshes({{quad, glm::translate(Matrix4(1), Vector3(-2, 0, 0))},
                            {quad, glm::translate(Matrix4(1), Vector3(2, 0, 0))}});
    EXPECT_EQ(combined.VertexCount(), 8);
    ASSERT_EQ(combined.Triangles().size(), 12u);
    // The first quad takes up indices 0 to 5 and vertices 0 to 3, so the second quad's first
    // index, 0, becomes 4.
    EXPECT_EQ(combined.Triangles()[6], 4);
    EXPECT_NEAR(combined.GetBounds().Min().x, -2.5f, 1e-5);
    EXPECT_NEAR(combined.GetBounds().Max().x, 2.5f, 1e-5);
    Mesh unmoved;
    // With false as the second argument the transform is ignored, and the quad stays centred at 0
    // instead of 9.
    unmoved.CombineMeshes({{quad, glm::translate(Matrix4(1), Vector3(9, 0, 0))}}, false);
    EXPECT_NEAR(unmoved.GetBounds().center.x, 0, 1e-5);
}

TEST(Mesh, AFiltersOwnMeshIsACopy) {
    Application app;
    auto shared = Mesh::CreateQuad();
    auto* filter = GameObject::Create("Decal")->AddComponent<MeshFilter>();
    filter->SetSharedMesh(shared);
    auto own = filter->GetMesh();
    EXPECT_NE(own, shared);
    // Cutting the copy to one vertex must leave the shared quad with its four.
    own->SetVertices({{0, 0, 0}});
    EXPECT_EQ(shared->VertexCount(), 4);
    EXPECT_EQ(filter->GetSharedMesh(), own);
}

}  // namespace

}  // namespace Quornix::Testing
