/*
 * Checks how ground pieces become one decal surface and how marks, prop shadows and holes are
 * drawn into textures. The fixture builds two pieces with known bounds, so world positions turn
 * into texture coordinates and pixels by simple arithmetic. DecalsTextureAssign joins the meshes
 * and makes the texture, which MapDecals shares and into which ShadowToMap stamps the turned
 * pictures of the props. Props must therefore exist before BuildDecals is called. The last test
 * works apart from this on SetUpTexture, which keeps an alpha mask for each piece.
 */
#include <gtest/gtest.h>

#include "foundation/decals/DecalsTextureAssign.h"
#include "foundation/decals/MapDecals.h"
#include "foundation/decals/SetUpTexture.h"
#include "foundation/decals/ShadowToMap.h"
#include "foundation/decals/TransformShadow.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/rendering/MeshRenderer.h"

namespace Quornix::Testing {

using namespace Foundation;

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Texture2D;
using Engine::Vector2;
using Engine::Vector3;

// A flat unit square in the XZ plane, centred on its origin.
std::shared_ptr<Engine::Mesh> Square() {
    auto mesh = std::make_shared<Engine::Mesh>();
    mesh->SetVertices({{-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}});
    // Both triangles wind so that their normal points along +y, towards the downward rays the
    // tests cast.
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    // Coordinates of 9 lie outside the 0 to 1 range the planar mapping gives for this ground, so
    // any left in place would fail the checks.
    mesh->SetUv({{9, 9}, {9, 9}, {9, 9}, {9, 9}});
    return mesh;
}

std::shared_ptr<Texture2D> Picture(int size, const Color& fill) {
    auto t = std::make_shared<Texture2D>(size, size, Engine::TextureFormat::RGBA32, false);
    t->Fill(fill);
    return t;
}

// Counts pixels with any alpha at all. On a texture that starts clear, this is the area that
// stamps have covered.
int Lit(const Texture2D& t) {
    int n = 0;
    for (const auto& c : t.GetPixels()) n += c.a > 0 ? 1 : 0;
    return n;
}

// Ground of two 10 x 10 pieces side by side (x 0..20, z 0..10), the second one's mesh on a child; a decal
// object at the origin over them, with props above the ground.
class Decals : public ::testing::Test {
protected:
    // Either way the square ends up centred on the given position. With the mesh on a child, the
    // parent is shifted by -5 in x and z and the child by +5, so code that read the parent's
    // transform would misplace the mesh.
    GameObject* Piece(Vector3 position, bool meshOnChild) {
        GameObject* piece = GameObject::Create("Ground");
        GameObject* holder = piece;
        if (meshOnChild) {
            piece->transform()->SetPosition(position - Vector3(5, 0, 5));
            holder = GameObject::Create("Mesh");
            holder->transform()->SetParent(piece->transform(), false);
            holder->transform()->SetLocalPosition({5, 0, 5});
        } else {
            piece->transform()->SetPosition(position);
        }
        // Scaling the unit square by 10 means that the joined mesh has the right size only if
        // scale is applied to its vertices.
        holder->transform()->SetLocalScale({10, 1, 10});
        holder->AddComponent<Engine::MeshFilter>()->SetSharedMesh(Square());
        return piece;
    }
    TransformShadow* Prop(Vector3 position, float heading, std::shared_ptr<Texture2D> picture) {
        GameObject* go = GameObject::Create("Prop");
        go->transform()->SetPositionAndRotation(position, Engine::Quat::Euler(0, heading, 0));
        auto* shadow = go->AddComponent<TransformShadow>();
        shadow->Texture = std::move(picture);
        return shadow;
    }
    // The pieces cover x 0..10 and 10..20. Fields are filled inside the Build callback, and tests
    // inspect the finished texture right after it without stepping the application.
    void BuildDecals(std::vector<TransformShadow*> props) {
        GameObject* a = Piece({5, 0, 5}, false);
        GameObject* b = Piece({15, 0, 5}, true);
        GameObject::Build("GroundDecal", [&](GameObject& go) {
            decals = go.AddComponent<MapDecals>();
            decals->boom = Picture(32, {1, 0.5f, 0, 1});
            auto* shadows = go.AddComponent<ShadowToMap>();
            for (auto* p : props) shadows->drawingObjects.emplace_back(p);
            shadows->drawingObjects.emplace_back(nullptr);  // a prop gone before the map started
            assign = go.AddComponent<DecalsTextureAssign>();
            assign->drawingObjects = {a, b};
            assign->_Mat = material;
        });
    }
    // The decal texture's pixel at a texture coordinate.
    Color At(Vector2 uv) const {
        // Scales by the texture's 1024 pixels and cuts off the fraction, so 0.75 reads column 768.
        // The coordinate must stay below 1, because 1 would give index 1024, one past the last.
        return decals->BloodTex->GetPixel(static_cast<int>(uv.x * 1024), static_cast<int>(uv.y * 1024));
    }

    // The order of these members matters: the scope refers to the application, and objects made by
    // the tests need both.
    Engine::Application app;
    Engine::Application::Scope scope{app};
    std::shared_ptr<Engine::Material> material = std::make_shared<Engine::Material>("Decal");
    MapDecals* decals = nullptr;
    DecalsTextureAssign* assign = nullptr;
};

TEST_F(Decals, TheGroundBecomesOneMeshWithPlanarUvAColliderOnTheDecalLayerAndAClearTexture) {
    BuildDecals({});
    auto* filter = assign->GetComponent<Engine::MeshFilter>();
    ASSERT_TRUE(filter && filter->GetSharedMesh());
    const auto& mesh = *filter->GetSharedMesh();
    EXPECT_EQ(mesh.VertexCount(), 8) << "every vertex of both pieces";
    EXPECT_EQ(assign->mFilter.Get(), filter);
    EXPECT_NEAR(mesh.GetBounds().Max().x, 20, 1e-4) << "the child's mesh lies where it is drawn";
    EXPECT_NEAR(mesh.GetBounds().Min().x, 0, 1e-4);
    for (std::size_t i = 0; i < mesh.Vertices().size(); ++i) {
        // Dividing by the far edges, 20 and 10, maps the ground to 0..1. A corner at x = 10, z =
        // 10 gets (0.5, 1).
        EXPECT_NEAR(mesh.Uv()[i].x, mesh.Vertices()[i].x / 20, 1e-5);
        EXPECT_NEAR(mesh.Uv()[i].y, mesh.Vertices()[i].z / 10, 1e-5);
    }
    // The same layer number goes into the ray's mask further down, so the two must change
    // together.
    EXPECT_EQ(assign->gameObject()->Layer(), 11);
    EXPECT_EQ(assign->GetComponent<Engine::MeshRenderer>()->GetSharedMaterial(), material);
    ASSERT_TRUE(assign->BloodTex);
    EXPECT_EQ(decals->BloodTex, assign->BloodTex);
    EXPECT_EQ(material->MainTexture(), assign->BloodTex);
    EXPECT_EQ(assign->BloodTex->Width(), 1024);
    EXPECT_EQ(assign->BloodTex->filterMode, Engine::FilterMode::Point);
    EXPECT_FALSE(assign->BloodTex->MipChain());
    EXPECT_EQ(Lit(*assign->BloodTex), 0);

    // A caller's downward ray finds the texture coordinate, and the mark lands there.
    Engine::RaycastHit hit;
    // The ray meets the ground at x = 15, z = 5, which gives 15 / 20 = 0.75 and 5 / 10 = 0.5.
    ASSERT_TRUE(
        Engine::Physics::Raycast({15, 5, 5}, Engine::Vec::Down(), hit, 10, Engine::LayerMask::OfLayer(11)));
    EXPECT_EQ(hit.collider->GetComponent<MapDecals>(), decals);
    EXPECT_NEAR(hit.textureCoord.x, 0.75f, 1e-4);
    EXPECT_NEAR(hit.textureCoord.y, 0.5f, 1e-4);
    decals->SetBoom(hit.textureCoord);
    // The mark is centred at pixel (768, 512), far from the borders, so none of its 32 x 32 opaque
    // pixels is cut off.
    EXPECT_EQ(Lit(*decals->BloodTex), 32 * 32);
    EXPECT_GT(At(hit.textureCoord).a, 0.99f);
    EXPECT_NEAR(At(hit.textureCoord).g, 0.5f, 0.01f);
}

TEST_F(Decals, AMarkAimedAtTheTerrainUnderTheDecalGroundLandsOnTheDecalGroundButNotThroughAProp) {
    BuildDecals({});
    // The terrain the ground was joined from, its top exactly at the decal mesh.
    GameObject* terrain = GameObject::Create("Terrain");
    // The box is 1 high and centred at -0.5, so its top is at y = 0, level with the decal mesh.
    // Distance alone cannot tell the two hits apart.
    terrain->transform()->SetPosition({10, -0.5f, 5});
    terrain->AddComponent<Engine::BoxCollider>()->SetSize({20, 1, 10});
    GameObject* crate = GameObject::Create("Crate");
    // Fills y from 0.5 to 1.5 above the point (4, 4), so a ray from above meets the crate before
    // the ground.
    crate->transform()->SetPosition({4, 1, 4});
    crate->AddComponent<Engine::BoxCollider>()->SetSize({1, 1, 1});

    MapDecals* found = nullptr;
    // The hits stay in a named vector while the returned pointer is read. The calls below can pass
    // temporaries because they expect null.
    const auto open = Engine::Physics::RaycastAll({15, 5, 5}, Engine::Vec::Down());
    ASSERT_GE(open.size(), 2u);
    const Engine::RaycastHit* onGround = MapDecals::DecalHitOnNearestSurface(open, &found);
    ASSERT_NE(onGround, nullptr);
    EXPECT_EQ(found, decals);
    EXPECT_NEAR(onGround->textureCoord.x, 0.75f, 1e-4);

    // Cleared so that the value left by the successful search cannot hide a write made by the
    // failing one.
    found = nullptr;
    EXPECT_EQ(MapDecals::DecalHitOnNearestSurface(Engine::Physics::RaycastAll({4, 5, 4}, Engine::Vec::Down()),
                                                  &found),
              nullptr);
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(MapDecals::DecalHitOnNearestSurface({}, &found), nullptr);
}

TEST_F(Decals, ShadowsAreTurnedToTheirPropsAndStampedOnTheGroundBelowOnly) {
    auto picture = Picture(8, Color::Clear());
    // A single lit pixel away from the centre shows which way the picture was turned, and makes
    // the lit count equal the number of shadows stamped.
    picture->SetPixel(7, 4, Color::White());
    auto* straight = Prop({5, 1, 5}, 0, picture);
    auto* turned = Prop({15, 1, 5}, 90, picture);
    // This prop is over the ground but 250 up, and the next one is low but at x = 50, past the
    // edge at 20. Neither may leave a pixel.
    auto* tooHigh = Prop({5, 250, 2}, 0, picture);
    auto* offTheMap = Prop({50, 1, 5}, 0, picture);
    BuildDecals({straight, turned, tooHigh, offTheMap});
    EXPECT_EQ(turned->angle, 90);
    EXPECT_EQ(straight->angle, 0);
    EXPECT_EQ(Lit(*decals->BloodTex), 2) << "one lit pixel from each prop with ground below";

    // Where a picture's pixel lands: its rows run along the texture's x axis.
    auto landed = [&](const Texture2D& stamp, Vector2 uv) {
        // The 8 x 8 stamp starts 4 pixels before its centre. For (0.25, 0.5) that is (252, 508),
        // so the lit pixel at column 7, row 4 lands at (256, 515).
        const int x0 = static_cast<int>(uv.x * 1024) - 4, y0 = static_cast<int>(uv.y * 1024) - 4;
        for (int row = 0; row < 8; ++row)
            for (int col = 0; col < 8; ++col)
                EXPECT_EQ(decals->BloodTex->GetPixel(x0 + row, y0 + col).a, stamp.GetPixel(col, row).a)
                    << row << "," << col;
    };
    landed(*picture, {0.25f, 0.5f});
    const auto quarter = TransformShadow::RotateImage(*picture, 90);
    EXPECT_EQ(turned->Texture->GetPixels(), quarter->GetPixels()) << "the prop keeps its turned picture";
    // Guards the check before it: if turning left the picture unchanged, the comparison would
    // prove nothing.
    EXPECT_NE(quarter->GetPixels(), picture->GetPixels());
    landed(*quarter, {0.75f, 0.5f});
}

TEST(DecalsUv, AGroundEndingAtTheOriginKeepsFiniteCoordinates) {
    Engine::Application app;
    Engine::Mesh mesh;
    // The largest x and z are both 0, so scaling by the far edge would divide by zero. The
    // expected -10 shows that the coordinate is then passed on unscaled.
    mesh.SetVertices({{-10, 0, -4}, {0, 0, -4}, {0, 0, 0}});
    DecalsTextureAssign::SetPlanarUv(mesh);
    for (const auto& uv : mesh.Uv()) EXPECT_TRUE(std::isfinite(uv.x) && std::isfinite(uv.y));
    EXPECT_FLOAT_EQ(mesh.Uv()[0].x, -10);
}

TEST(HoleMask, StampsAndSpotsRaiseTheMaskOfThePiecesOwnMaterial) {
    Engine::Application app;
    auto shared = std::make_shared<Engine::Material>("Ground");
    SetUpTexture* mask = nullptr;
    GameObject::Build("Destructible", [&](GameObject& go) {
        go.AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(shared);
        mask = go.AddComponent<SetUpTexture>();
        mask->Stamp = Picture(32, {0, 0, 0, 0.6f});
        mask->Stamp_Dovakin = Picture(32, Color::Clear());
        // One opaque pixel in the corner makes the second stamp easy to tell from the first, and
        // shows exactly where its origin lands.
        mask->Stamp_Dovakin->SetPixel(0, 0, {0, 0, 0, 1});
    });
    ASSERT_TRUE(mask->FilterTex);
    const auto& tex = *mask->FilterTex;
    EXPECT_EQ(tex.Format(), Engine::TextureFormat::Alpha8);
    EXPECT_EQ(tex.Width(), 512);
    EXPECT_EQ(tex.wrapMode, Engine::TextureWrapMode::Clamp);
    EXPECT_EQ(mask->GetComponent<Engine::MeshRenderer>()->GetSharedMaterial()->GetTexture("_FilTex"),
              mask->FilterTex);
    // The mask goes into the piece's own copy of the material. Set on the shared one, it would
    // show the same holes on each piece that uses it.
    EXPECT_EQ(shared->GetTexture("_FilTex"), nullptr) << "other pieces keep their own holes";
    EXPECT_EQ(mask->StampArray.size(), 32u * 32u);
    EXPECT_EQ(Lit(tex), 0);

    mask->StampToTexture({0, 0}, 0);  // at a corner: a quarter lands
    // The 32 x 32 stamp is centred on pixel (0, 0), so three quarters fall outside the texture and
    // must be skipped, not wrapped to the other side.
    EXPECT_EQ(Lit(tex), 16 * 16);
    EXPECT_NEAR(tex.GetPixel(0, 0).a, 0.6f, 0.01f);
    mask->StampToTexture({0, 0}, 0);
    // Stamps add up: 0.6 + 0.6 would be 1.2, which is held at 1. The lit area stays the same.
    EXPECT_FLOAT_EQ(tex.GetPixel(0, 0).a, 1.0f) << "clamped at 1";
    mask->StampToTexture({0.5f, 0.5f}, 1);
    EXPECT_EQ(Lit(tex), 16 * 16 + 1) << "stamp 1 is the other picture";
    // The centre is pixel 256 and the stamp reaches 16 back from it, so its corner pixel lands at
    // 240.
    EXPECT_FLOAT_EQ(tex.GetPixel(240, 240).a, 1.0f);

    const int applied = tex.ApplyCount();
    mask->BlackSpotToTexture({0.25f, 0.75f}, 4);
    // The whole spot costs one apply, not one for each pixel.
    EXPECT_EQ(tex.ApplyCount(), applied + 1);
    // A spot of size 4 at (0.25, 0.75) is centred on pixel (128, 384) and covers 126..129 by
    // 382..385. These 16 pixels touch none of the earlier marks, so the final count simply adds
    // them.
    for (int x = 126; x < 130; ++x)
        for (int y = 382; y < 386; ++y) {
            EXPECT_GE(tex.GetPixel(x, y).a, 0.5f - 0.01f);
            EXPECT_EQ(tex.GetPixel(x, y).r, 1.0f) << "holes are white";
        }
    EXPECT_EQ(Lit(tex), 16 * 16 + 1 + 16);
}

}  // namespace
}  // namespace Quornix::Testing
