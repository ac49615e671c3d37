/*
 * Checks Material as a store of named properties, and how MeshRenderer decides between a shared
 * material and one of its own. Properties come into being when they are set and read as defaults
 * before that. A renderer hands out the shared material until its own is asked for; from then on
 * it keeps a separate instance, and edits to that instance do not reach the other renderers.
 */
#include <gtest/gtest.h>

#include "platform/engine/core/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/rendering/Material.h"
#include "platform/engine/rendering/MeshRenderer.h"
#include "platform/engine/rendering/Texture2D.h"

using namespace Quornix::Engine;

namespace Quornix::Testing {

namespace {

TEST(Material, NamedPropertiesOfEveryKind) {
    Material m("Custom/Decal");
    // A new material already has a main colour and a main texture slot; other names exist only
    // once they have been set.
    EXPECT_TRUE(m.HasProperty("_Color"));
    EXPECT_TRUE(m.HasProperty("_MainTex"));
    EXPECT_FALSE(m.HasProperty("_Cutoff"));
    // Reading a property that was never set gives a default instead of failing: 0 for a float,
    // clear for a colour and 1 for a texture scale, which leaves the texture unscaled.
    EXPECT_EQ(m.GetFloat("_Cutoff"), 0);
    EXPECT_EQ(m.GetColor("_Tint"), Color::Clear());
    EXPECT_EQ(m.GetTextureScale("_Mask"), Vector2(1));

    auto texture = std::make_shared<Texture2D>(2, 2);
    m.SetFloat("_Cutoff", 0.25f);
    m.SetInt("_Stencil", 3);
    m.SetColor("_Tint", Color::Red());
    m.SetVector("_Wind", {1, 2, 3, 4});
    m.SetTexture("_Mask", texture);
    m.SetTextureOffset("_Mask", {0.5f, 0});
    m.SetTextureScale("_Mask", {2, 2});
    m.SetMainColor(Color::Green());
    m.SetMainTextureOffset({0.1f, 0.2f});
    EXPECT_FLOAT_EQ(m.GetFloat("_Cutoff"), 0.25f);
    EXPECT_EQ(m.GetInt("_Stencil"), 3);
    EXPECT_EQ(m.GetColor("_Tint"), Color::Red());
    EXPECT_EQ(m.GetVector("_Wind"), Vector4(1, 2, 3, 4));
    EXPECT_EQ(m.GetTexture("_Mask"), texture);
    EXPECT_EQ(m.GetTextureOffset("_Mask"), Vector2(0.5f, 0));
    EXPECT_EQ(m.GetTextureScale("_Mask"), Vector2(2, 2));
    EXPECT_EQ(m.MainColor(), Color::Green());
    EXPECT_EQ(m.MainTextureOffset(), Vector2(0.1f, 0.2f));
    // Every kind of setter must make its name known to HasProperty, including names that were
    // absent above.
    for (const char* p : {"_Cutoff", "_Stencil", "_Tint", "_Wind", "_Mask"})
        EXPECT_TRUE(m.HasProperty(p)) << p;

    // Until the renderQueue field is given a value, RenderQueue() answers with the geometry queue.
    EXPECT_EQ(m.RenderQueue(), Material::GeometryQueue);
    m.renderQueue = 3000;
    EXPECT_EQ(m.RenderQueue(), 3000);
    m.EnableKeyword("_EMISSION");
    EXPECT_TRUE(m.IsKeywordEnabled("_EMISSION"));
    m.DisableKeyword("_EMISSION");
    EXPECT_FALSE(m.IsKeywordEnabled("_EMISSION"));

    Material other("Standard");
    // The copy brings over property values but leaves the target's shader name as it was.
    other.CopyPropertiesFromMaterial(m);
    EXPECT_EQ(other.shaderName, "Standard");
    EXPECT_EQ(other.GetColor("_Tint"), Color::Red());
}

TEST(Material, ARendererInstanceLeavesTheSharedMaterialAlone) {
    Application app;
    auto shared = std::make_shared<Material>();
    shared->name = "Skin";
    MeshRenderer* a = GameObject::Create("A")->AddComponent<MeshRenderer>();
    MeshRenderer* b = GameObject::Create("B")->AddComponent<MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);

    // Changing the shared material shows on every renderer that uses it.
    shared->SetMainColor(Color::Blue());
    EXPECT_EQ(b->GetSharedMaterial()->MainColor(), Color::Blue());

    // The first GetMaterial call makes the renderer's own instance and puts it in place of the
    // shared one; later calls return that same instance.
    auto own = a->GetMaterial();
    EXPECT_NE(own, shared);
    EXPECT_EQ(own->name, "Skin (Instance)");
    EXPECT_EQ(a->GetMaterial(), own) << "one instance per renderer";
    EXPECT_EQ(a->GetSharedMaterial(), own) << "the instance now reads as the shared material";
    EXPECT_TRUE(a->HasInstancedMaterial());
    EXPECT_FALSE(b->HasInstancedMaterial());
    own->SetMainColor(Color::Red());
    EXPECT_EQ(shared->MainColor(), Color::Blue());
    EXPECT_EQ(b->GetSharedMaterial()->MainColor(), Color::Blue());

    // Assigning shared materials again replaces the earlier instance, so GetMaterials has to make
    // new ones, one per slot and in slot order.
    a->SetSharedMaterials({shared, std::make_shared<Material>("Outline")});
    auto instances = a->GetMaterials();
    ASSERT_EQ(instances.size(), 2u);
    EXPECT_NE(instances[0], shared);
    EXPECT_EQ(instances[1]->shaderName, "Outline");
    EXPECT_EQ(MeshRenderer().GetMaterial(), nullptr) << "no material, no instance";
}

}  // namespace

}  // namespace Quornix::Testing
